#pragma once
// The sheet's options dialog, opened by 导出字帖…: which characters go on
// the sheet (editable, with a count of blocks and pages), the grid, the copies
// to trace, steps, merged repeats, title, 姓名/日期 line, tracing shade and
// paper. Its choices are remembered in the program's own settings.

#include <QDialog>
#include <memory>
#include <optional>

#include "SheetSource.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class QTimer;

// What the options dialog hands back.
struct SheetRequest {
    enum class Action { Pdf, Print, Preview };
    Action action = Action::Pdf;
    QString text;  // the characters to put on the sheet
    SheetOptions options;
};

// The program's own settings: organisation and application "Velkorin".
std::unique_ptr<QSettings> ProgramSettings();

// The sheet's options as last chosen (all but the title, which belongs to
// one text); defaults where nothing or nonsense is stored.
SheetOptions LoadSheetOptions(QSettings& settings);
void SaveSheetOptions(QSettings& settings, const SheetOptions& options);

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
    QComboBox* grid = nullptr;
    QSpinBox* copies = nullptr;
    QSpinBox* shade = nullptr;
    QCheckBox* steps = nullptr;
    QCheckBox* merge = nullptr;
    QCheckBox* pinyin = nullptr;       // shown only when the facts file is there
    QCheckBox* strokeNames = nullptr;  // likewise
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

// Shows the dialog with the remembered options; on a choice, remembers it
// and returns what to do.
std::optional<SheetRequest> AskSheetOptions(QWidget* parent, const SheetSource& source, QSettings& settings);
