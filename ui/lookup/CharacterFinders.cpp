#include "CharacterFinders.h"

#include <QMetaObject>
#include <string>
#include <string_view>

#include "stroke/CharacterFacts.h"

namespace lookup {

namespace {

// A vowel with its tone mark: the vowel and the tone.
struct Marked {
    QChar letter;
    int tone = 0;
};

Marked Unmarked(QChar c) {
    static const QString marks[] = {QStringLiteral("āáǎà"), QStringLiteral("ēéěè"), QStringLiteral("īíǐì"),
                                    QStringLiteral("ōóǒò"), QStringLiteral("ūúǔù"), QStringLiteral("ǖǘǚǜ")};
    static const QString letters = QStringLiteral("aeiouü");
    for (int v = 0; v < 6; ++v) {
        const qsizetype at = marks[v].indexOf(c);
        if (at >= 0) return {letters[v], static_cast<int>(at) + 1};
    }
    return {c, 0};
}

bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || c == u'ü' || c == u':'; }

// The tone of a reading as the facts give it (xué: 2), 5 for none (de).
int ToneOf(const std::string& reading) {
    for (const QChar c : QString::fromStdString(reading)) {
        if (const int tone = Unmarked(c.toLower()).tone) return tone;
    }
    return 5;
}

}  // namespace

CharacterFinders::CharacterFinders(std::shared_ptr<stroke::DataSet> data, QObject* parent)
    : QObject(parent), data_(std::move(data)) {}

CharacterFinders::~CharacterFinders() = default;

void CharacterFinders::Request() {
    if (requested_ || !data_ || data_->Table().Count() == 0) return;
    requested_ = true;
    // The job ends before this object does (its worker waits): its answer,
    // posted to this object, is dropped with it.
    worker_.Run([self = this, data = data_] {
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
        ui::Worker::Answer(self, [self, built] {
            self->built_ = built;
            emit self->Ready();
        });
    });
}

}  // namespace lookup

namespace lookup {

CharacterFinders::Toneless CharacterFinders::WithoutTones(const QString& typed) const {
    Toneless out;
    struct Tone {
        qsizetype at;  // where in the letters it was typed
        int tone;
        bool digit;
    };
    std::vector<Tone> tones;
    const QString lower = typed.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        if (c.isDigit()) {
            // A tone follows the letters of its syllable.
            const int tone = c.digitValue();
            if (tone < 1 || tone > 5 || i == 0 || !IsLetter(lower[i - 1])) out.valid = false;
            tones.push_back({out.letters.size(), tone, true});
            continue;
        }
        const Marked m = Unmarked(c);
        if (m.tone) tones.push_back({out.letters.size(), m.tone, false});
        out.letters += m.letter;
    }
    const stroke::PinyinIndex* index = Pinyin();
    if (!out.valid || tones.empty() || !index) return out;
    // The tone of the first syllable: a mark within its letters, or a digit right after them.
    const QByteArray letters = out.letters.toUtf8();
    const std::size_t bytes = index->FirstSyllableBytes(std::string_view(letters.constData(), letters.size()));
    qsizetype end = QString::fromUtf8(letters.left(static_cast<qsizetype>(bytes))).size();
    while (end > 0 && (out.letters[end - 1] == u' ' || out.letters[end - 1] == u'\'')) --end;
    for (const Tone& t : tones) {
        if (t.digit ? t.at == end : t.at < end) {
            out.tone = t.tone;
            break;
        }
    }
    return out;
}

std::vector<char32_t> CharacterFinders::FindPinyin(const QString& typed) const {
    const stroke::PinyinIndex* index = Pinyin();
    if (!index) return {};
    const Toneless toneless = WithoutTones(typed);
    if (!toneless.valid) return {};
    const QByteArray letters = toneless.letters.toUtf8();
    const std::string_view view(letters.constData(), letters.size());
    std::vector<char32_t> found = index->Find(view);
    const stroke::FactsFile* facts = data_ ? data_->Facts() : nullptr;
    if (toneless.tone == 0 || found.empty() || !facts) return found;
    QString first = QString::fromUtf8(letters.left(static_cast<qsizetype>(index->FirstSyllableBytes(view))));
    first.remove(u' ').remove(u'\'').replace(QStringLiteral("u:"), QStringLiteral("ü"));
    const std::string syllable = stroke::TonelessPinyin(first.toStdString());
    std::erase_if(found, [&](char32_t c) {
        const stroke::CharacterFacts* f = facts->Find(c);
        if (!f) return true;
        for (const std::string& reading : f->pinyin) {
            if (ToneOf(reading) == toneless.tone && stroke::TonelessPinyin(reading) == syllable) return false;
        }
        return true;
    });
    return found;
}

}  // namespace lookup
