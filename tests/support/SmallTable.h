#pragma once
// A small stroke table in UTF-8 with a byte-order mark: 一 不 中 国, 龘 (a
// 48-digit code) and 〇, as BH.dat writes them.

#include <QString>
#include <string>

namespace testsupport {

// A row as the result box shows it: the character, 14 spaces, its strokes.
inline QString Row(const QString& character, const QString& strokes) {
    return character + QString(14, QLatin1Char(' ')) + strokes;
}

inline const std::string kDragonCode = "414311251112112512512514151121431135414311251112";

inline std::string SmallTable() {
    return "\xEF\xBB\xBF<--1-->\r\n1 一\r\n1324 不\r\n<--/1-->\r\n<--2-->\r\n2512 中\r\n25112141 国\r\n"
           "<--/2-->\r\n<--4-->\r\n" +
           kDragonCode + " 龘\r\n<--/4-->\r\n<--5-->\r\n5 〇\r\n<--/5-->";
}

}  // namespace testsupport
