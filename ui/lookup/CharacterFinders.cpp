#include "CharacterFinders.h"

#include <QMetaObject>

namespace lookup {

CharacterFinders::CharacterFinders(std::shared_ptr<stroke::DataSet> data, QObject* parent)
    : QObject(parent), data_(std::move(data)) {}

CharacterFinders::~CharacterFinders() {
    if (build_.joinable()) build_.join();
}

void CharacterFinders::Request() {
    if (build_.joinable() || !data_ || data_->Table().Count() == 0) return;
    // The thread ends before this object does (the destructor waits): its
    // answer, posted to this object, is dropped with it.
    build_ = std::thread([self = this, data = data_] {
        std::shared_ptr<const Built> built;
        try {
            if (const stroke::FactsFile* facts = data->Facts()) {
                built = std::make_shared<const Built>(Built{stroke::RadicalIndex::Build(data->Table(), *facts),
                                                            stroke::PinyinIndex::Build(data->Table(), *facts)});
            }
        } catch (...) {
            // No finders: the lists stay empty (the facts' own error shows on the picture tab).
        }
        if (!built) return;
        QMetaObject::invokeMethod(self, [self, built] {
            self->built_ = built;
            emit self->Ready();
        }, Qt::QueuedConnection);
    });
}

}  // namespace lookup
