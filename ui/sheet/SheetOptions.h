#pragma once
// The sheet's options dialog, opened by 导出字帖…: which characters go on
// the sheet (editable, with a count of blocks and pages), a block per
// character or the text a word or a line at a time, the grid with its colour
// and size, the copies to trace and their shade (fading or not), steps,
// merged repeats, title, 班级/姓名/日期 line and paper. Its choices are
// remembered in the program's settings (settings::Settings::Sheet).

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "SheetSource.h"
#include "Settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class SheetReadingsEditor;

// What the options dialog hands back.
struct SheetRequest {
    enum class Action { Pdf, Print, Preview };
    Action action = Action::Pdf;
    QString text;  // the characters to put on the sheet
    SheetOptions options;
};

class SheetOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SheetOptionsDialog(const SheetSource& source, const SheetOptions& options, QWidget* parent = nullptr);

    SheetOptions Options() const;
    QString Text() const;
    SheetRequest::Action Action() const { return action_; }

    // The summary under the characters: "4 个字，合并重复后 3 块，共 1 页".
    QString Summary() const;

    QPlainTextEdit* characters = nullptr;
    QLabel* summary = nullptr;
    QLineEdit* title = nullptr;
    QComboBox* mode = nullptr;       // 单字, 词语, 句子
    QComboBox* grid = nullptr;
    QComboBox* gridColor = nullptr;  // 红, 绿, 黑, 灰
    QComboBox* size = nullptr;       // 小, 中, 大, with their millimetres
    QCheckBox* fade = nullptr;       // 描红渐淡
    QCheckBox* sandhi = nullptr;     // 一、不变调 on words and lines sheets
    QSpinBox* copies = nullptr;
    QSpinBox* writingLines = nullptr;  // 书写行: rows of empty squares after each character's copies
    QSpinBox* shade = nullptr;
    QCheckBox* steps = nullptr;
    QCheckBox* merge = nullptr;
    QCheckBox* pinyin = nullptr;       // shown only when the facts file is there
    QCheckBox* strokeNames = nullptr;  // likewise
    SheetReadingsEditor* readings = nullptr;  // the pinyin line's readings, shown with it
    QCheckBox* nameLine = nullptr;
    QComboBox* paper = nullptr;
    QComboBox* orientation = nullptr;
    QPushButton* pdfButton = nullptr;      // 导出 PDF…
    QPushButton* printButton = nullptr;    // 打印…
    QPushButton* previewButton = nullptr;  // 打印预览…

private:
    void UpdateSummary();

    SheetSource source_;
    SheetRequest::Action action_ = SheetRequest::Action::Pdf;
    QTimer* summaryTimer_ = nullptr;
};

// Opens the dialog with the remembered options and returns at once; on a
// choice, remembers it and answers what to do, and answers nothing when the
// dialog is closed. The dialog deletes itself once closed.
SheetOptionsDialog* AskSheetOptions(QWidget* parent, const SheetSource& source,
                                    std::shared_ptr<settings::Settings> settings,
                                    std::function<void(std::optional<SheetRequest>)> answer);
