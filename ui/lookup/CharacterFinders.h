#pragma once
// The radical and pinyin finders of the 查字 window and of the input box's
// pinyin list, built once on a worker thread from the data set's table and
// facts: the window never waits for them.

#include <QObject>
#include <memory>
#include <thread>

#include "stroke/CharacterFinder.h"
#include "stroke/DataSet.h"

namespace lookup {

class CharacterFinders : public QObject {
    Q_OBJECT

public:
    explicit CharacterFinders(std::shared_ptr<stroke::DataSet> data, QObject* parent = nullptr);
    ~CharacterFinders() override;  // waits for the build

    // Starts building them, once the table is loaded; Ready() follows.
    void Request();
    // Null until Ready().
    const stroke::RadicalIndex* Radicals() const { return built_ ? &built_->radicals : nullptr; }
    const stroke::PinyinIndex* Pinyin() const { return built_ ? &built_->pinyin : nullptr; }

signals:
    void Ready();

private:
    struct Built {
        stroke::RadicalIndex radicals;
        stroke::PinyinIndex pinyin;
    };
    std::shared_ptr<stroke::DataSet> data_;
    std::shared_ptr<const Built> built_;
    std::thread build_;
};

}  // namespace lookup
