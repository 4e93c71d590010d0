#pragma once
// Switches the C library to a Chinese locale whose character set is GBK, for
// the test's lifetime, and back to "C" afterwards: zh_CN.GBK made with
// localedef in the test's own folder on Linux (nothing of the machine's
// set-up changes), code page 936 on Windows.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class GbkLocale {
public:
    explicit GbkLocale(const std::filesystem::path& folder) {
#ifdef _WIN32
        (void)folder;
        if (std::setlocale(LC_ALL, ".936") == nullptr) problem_ = "code page 936 is not available";
#else
        const std::string command =
            "localedef -i zh_CN -f GBK '" + (folder / "zh_CN.GBK").string() + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            problem_ = "cannot make the zh_CN.GBK locale with localedef (Debian package locales)";
            return;
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
        ::unsetenv("LANGUAGE");
        if (std::setlocale(LC_ALL, "zh_CN.GBK") == nullptr) problem_ = "the zh_CN.GBK locale that localedef made cannot be used";
        ::unsetenv("LOCPATH");
#endif
    }
    GbkLocale(const GbkLocale&) = delete;
    GbkLocale& operator=(const GbkLocale&) = delete;
    ~GbkLocale() { std::setlocale(LC_ALL, "C"); }

    // Why the locale could not be set; empty when it is set.
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
};

}  // namespace testsupport
