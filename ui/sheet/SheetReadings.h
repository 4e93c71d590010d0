#pragma once
// The readings on a sheet's pinyin line, in the options dialog: each block's
// character with the reading it has in the text, in a box that offers the
// character's other readings and takes one typed in. What the teacher
// changes goes into SheetOptions::readings and so into the PDF, the print and
// the preview.

#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

#include "SheetSource.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;

class SheetReadingsEditor : public QWidget {
    Q_OBJECT

public:
    // At most this many blocks are offered (a longer text keeps the rest as
    // the text reads them).
    static constexpr int kMostBlocks = 60;

    explicit SheetReadingsEditor(const SheetSource& source, QWidget* parent = nullptr);

    // Shows the blocks of text (merge: one a character). A character the
    // teacher gave a reading keeps it.
    void SetText(const QString& text, bool merge);

    // The teacher's readings, by character: only those unlike the text's.
    QMap<QString, QString> Readings() const;
    // Gives a character a reading, as if typed into its box.
    void SetReading(const QString& character, const QString& reading);

    // The characters offered and their boxes, block by block.
    QStringList Characters() const;
    QComboBox* Box(int block) const;

private:
    void Remember(const QString& character, const QString& reading);

    SheetSource source_;
    QString text_;
    bool merge_ = true;
    QLabel* note_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* boxes_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    struct Block {
        QString character;
        QString inText;  // the reading the text gives
        QComboBox* box = nullptr;
    };
    std::vector<Block> blocks_;
    QMap<QString, QString> chosen_;  // the teacher's readings, kept across texts
    bool filling_ = false;
};
