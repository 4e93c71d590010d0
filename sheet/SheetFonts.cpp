// The fonts of a sheet.
#include "SheetFonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRawFont>
#include <mutex>

namespace {

const QString kBabelStone = QStringLiteral("BabelStone Han");  // every CJK block, the last resort

const QString kShippedKai = QStringLiteral("AR PL UKai CN");  // fonts/ukai.ttc beside the program

// Where the system has no 楷体 nor any Chinese font of its own (Windows
// without its Chinese fonts), the 楷体 installed beside the program: loaded
// once, before any text of a sheet asks for a font.
void LoadShippedKai() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ukai.ttc");
        if (QFileInfo(shipped).isFile()) QFontDatabase::addApplicationFont(shipped);
    });
}

}  // namespace

// A 楷体 for model characters where one is installed; for the rest a plain
// face, and the shipped 楷体 where there is none.
QStringList SheetFamilies(bool model) {
    QStringList families;
    if (model) families << kShippedKai << QStringLiteral("KaiTi") << QStringLiteral("楷体");
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
             << QStringLiteral("Microsoft YaHei") << QStringLiteral("AR PL UMing CN");
    if (!model) families << kShippedKai;
    families << kBabelStone;
    return families;
}

QFont SheetFont(double points) {
    LoadShippedKai();
    QFont font;
    font.setFamilies(SheetFamilies(false));
    font.setPointSizeF(points);
    return font;
}

// Answers are kept: pages repeat characters, and pages are drawn on any thread.
QString SheetModelFamily(const QString& character) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    static QHash<QString, QRawFont> fonts;
    LoadShippedKai();
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(character);
    if (found != known.constEnd()) return *found;
    const QList<uint> codes = character.toUcs4();
    QString family;
    if (codes.size() == 1) {
        for (const QString& name : SheetFamilies(true)) {
            auto font = fonts.find(name);
            if (font == fonts.end()) {
                QFont wanted(name);
                wanted.setPixelSize(64);
                // Qt stands another font in for one that is not installed.
                QRawFont raw;
                if (QFontInfo(wanted).family().compare(name, Qt::CaseInsensitive) == 0) raw = QRawFont::fromFont(wanted);
                font = fonts.insert(name, raw);
            }
            if (font->isValid() && font->supportsCharacter(codes.front())) {
                family = name;
                break;
            }
        }
    }
    known.insert(character, family);
    return family;
}
