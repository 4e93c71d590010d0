// The window's parts keep their choices in the settings the window was
// handed at start-up, and only there: a window made without them writes no
// settings file, not even in the user's own settings folder.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "HistoryPanel.h"
#include "LookupWindow.h"
#include "PracticeMode.h"
#include "Settings.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"
#include "stroke/History.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

class HandedSettingsTest : public WindowTest {
protected:
    // The user's folders, where the program's own settings file lies, are the test's.
    HandedSettingsTest() {
        fs::create_directories(home);
        for (const char* name : kHomes) {
            saved.push_back(qgetenv(name));
            qputenv(name, QString::fromStdString(home.string()).toLocal8Bit());
        }
    }
    ~HandedSettingsTest() override {
        form.reset();
        for (std::size_t i = 0; i < std::size(kHomes); ++i) {
            if (saved[i].isNull()) qunsetenv(kHomes[i]);
            else qputenv(kHomes[i], saved[i]);
        }
    }

    // What a user changes once the window is up: the radical's colour, the
    // strictness, the learner, the 查字 window's size.
    void ChooseEverything() {
        LoadSmallTable();
        form->show();
        form->TabSheet3->ShowRadical(false);
        form->TabSheet3->PracticePage()->SetStrictness(stroke::Strictness::Lenient);
        store = stroke::HistoryStore::Open(dir.path() / "history.db");
        store->AddLearner("小明");
        store->AddLearner("小红");
        form->SetHistory(store, QString());
        form->HistoryPanel->ChooseLearner(QStringLiteral("小红"));
        form->Button_Lookup->click();
        ASSERT_NE(form->LookupWindow, nullptr);
        form->LookupWindow->resize(500, 520);
        lookupSize = form->LookupWindow->size();
        form->LookupWindow->close();
    }

    // Everything under the user's folders.
    std::vector<std::string> HomeFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(home)) found.push_back(entry.path().string());
        return found;
    }

#ifdef _WIN32
    static constexpr const char* kHomes[] = {"APPDATA", "USERPROFILE"};
#else
    static constexpr const char* kHomes[] = {"HOME", "XDG_CONFIG_HOME"};
#endif
    const fs::path home = dir.path() / "home";
    std::vector<QByteArray> saved;
    std::shared_ptr<stroke::HistoryStore> store;
    QSize lookupSize;
};

TEST_F(HandedSettingsTest, WithoutSettingsNothingIsWritten) {
    NewForm(nullptr);
    ChooseEverything();
    EXPECT_FALSE(form->TabSheet3->RadicalShown());  // kept for as long as the window is open
    form.reset();
    EXPECT_EQ(HomeFiles(), std::vector<std::string>{});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HandedSettingsTest, EachPartKeepsItsChoiceInTheHandedSettings) {
    const fs::path file = dir.path() / "handed.conf";
    NewForm(std::make_shared<settings::Settings>(file));
    ChooseEverything();
    EXPECT_EQ(HomeFiles(), std::vector<std::string>{});

    settings::Settings kept(file);
    EXPECT_TRUE(kept.TakeWarnings().empty());
    EXPECT_FALSE(kept.RadicalColour());
    EXPECT_EQ(kept.Strictness(), stroke::Strictness::Lenient);
    EXPECT_EQ(kept.Learner(), QStringLiteral("小红"));
    EXPECT_EQ(kept.KeptSize(settings::KeptWindow::Lookup), lookupSize);

    // The next start, handed the same file: as chosen.
    NewForm(std::make_shared<settings::Settings>(file));
    EXPECT_FALSE(form->TabSheet3->RadicalShown());
    EXPECT_EQ(form->TabSheet3->PracticePage()->CurrentStrictness(), stroke::Strictness::Lenient);
    form->SetHistory(store, QString());
    EXPECT_EQ(form->HistoryPanel->CurrentLearner()->name, "小红");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace uitest
