#pragma once
// The radical and pinyin finders of the 查字 window and of the input box's
// pinyin list, built once on a worker thread from the data set's table and
// facts: the window never waits for them.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "Worker.h"
#include "stroke/CharacterFinder.h"
#include "stroke/DataSet.h"

namespace lookup {

class CharacterFinders : public QObject {
    Q_OBJECT

public:
    explicit CharacterFinders(std::shared_ptr<stroke::DataSet> data, QObject* parent = nullptr);
    ~CharacterFinders() override;  // waits for the build (the worker does)

    // Starts building them, once the table is loaded; Ready() follows.
    void Request();
    // Null until Ready().
    const stroke::RadicalIndex* Radicals() const { return built_ ? &built_->radicals : nullptr; }
    const stroke::PinyinIndex* Pinyin() const { return built_ ? &built_->pinyin : nullptr; }

    // The characters read as the first syllable of `typed`, as Pinyin()
    // finds them, with its tone where one is typed: as a mark (xué) or as a
    // digit 1–5 after the syllable (xue2, lv4, nü3; 5 is the neutral tone).
    // Empty before Ready() and for text that is no pinyin.
    std::vector<char32_t> FindPinyin(const QString& typed) const;

    // Typed pinyin without its tones: the letters, and the tone (1–5) of its
    // first syllable, 0 where none is typed; `valid` is false where a digit
    // stands elsewhere than after a syllable's letters, or is no tone.
    struct Toneless {
        QString letters;
        int tone = 0;
        bool valid = true;
    };
    Toneless WithoutTones(const QString& typed) const;

signals:
    void Ready();

private:
    struct Built {
        stroke::RadicalIndex radicals;
        stroke::PinyinIndex pinyin;
    };
    std::shared_ptr<stroke::DataSet> data_;
    std::shared_ptr<const Built> built_;
    bool requested_ = false;
    ui::Worker worker_;  // last: it goes first, waiting for the build
};

}  // namespace lookup
