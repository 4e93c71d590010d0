#include "stroke/SystemText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "GbkLocale.h"
#include "TestFolder.h"
#include "stroke/StrokeTable.h"

using namespace stroke;

namespace {

// Runs with the given locale of the C library, then back to "C".
class LocaleScope {
public:
    explicit LocaleScope(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

TEST(SystemText, CLocale) {
    LocaleScope c("C");
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(LocaleTextToUtf8("plain"), "plain");
    EXPECT_EQ(LocaleTextToUtf8("\xD6\xD0"), "\uFFFD\uFFFD");  // not ASCII: nothing but replacements
    // Arguments and names: with no locale set, read strictly as UTF-8.
    EXPECT_EQ(DecodeLocaleText("中文 ok"), "中文 ok");
    for (const char* bad : {"\xD6\xD0", "a\xFF", "\xED\xA0\x80", "\xC0\xAF", "\xE4\xB8"}) {
        EXPECT_EQ(DecodeLocaleText(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Utf8ToLocaleText("中文"), "中文");
}

TEST(SystemText, Utf8Locale) {
    LocaleScope utf8("C.UTF-8");
    if (!utf8.ok()) GTEST_SKIP() << "the C.UTF-8 locale is not available";
    EXPECT_EQ(LocaleTextToUtf8("中文 ok"), "中文 ok");
    EXPECT_EQ(LocaleTextToUtf8("\xD6\xD0"), "\uFFFD\uFFFD");
}

// Under a GBK locale the C library's reasons come in GBK; the load error's
// message is UTF-8 all the same.
TEST(SystemText, GbkLocale) {
    testsupport::TempDir dir;
    {
        testsupport::GbkLocale gbk(dir.path());
        if (!gbk.problem().empty()) GTEST_SKIP() << gbk.problem();

        EXPECT_EQ(LocaleTextToUtf8("\xD6\xD0\xCE\xC4 ok"), "中文 ok");
        EXPECT_EQ(DecodeLocaleText("\xD6\xD0\xCE\xC4 ok"), "中文 ok");
        EXPECT_EQ(DecodeLocaleText("\xD6"), std::nullopt);
        EXPECT_EQ(Utf8ToLocaleText("中文 ok 𠂉"), "\xD6\xD0\xCE\xC4 ok ?");
        const std::string reason = SystemErrorText(ENOENT);
        if (reason == "No such file or directory") {
            GTEST_SKIP() << "the C library has no Chinese messages here (Debian package libc-l10n)";
        }
        EXPECT_EQ(reason, "没有那个文件或目录");
        try {
            StrokeTable table;
            table.Load(dir.path() / "BH.dat");
            ADD_FAILURE() << "a missing table loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.reason(), "没有那个文件或目录");
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + (dir.path() / "BH.dat").string() + "\". 没有那个文件或目录");
        }
    }
}

}  // namespace
