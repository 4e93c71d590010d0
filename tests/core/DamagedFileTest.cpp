// Every data file's reader refuses a damaged file with the one error, which
// names the file, the place and the reason apart as well as in its message.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stroke/CharacterFacts.h"
#include "stroke/DamagedFile.h"
#include "stroke/Recogniser.h"
#include "stroke/StrokePictures.h"
#include "stroke/Words.h"

namespace {

// Runs a table of damaged inputs through four readers, handing each its bytes directly along with
// a path to blame. The loop then catches the error and compares its parts with the row's.
TEST(DamagedFile, EveryReaderNamesTheFileThePlaceAndTheReason) {
    const struct Case {
        const char* what;
        // Held as a callable so that the read happens inside the loop's try, not while the table
        // is being built.
        std::function<void()> read;
        std::string place, reason, message;
    } cases[] = {
        {"pictures, empty", [] { (void)stroke::StrokePictures::FromBytes("", "/d/strokes.dat"); }, "", "is empty",
         "Picture file \"/d/strokes.dat\" is empty"},
        {"pictures, another kind", [] { (void)stroke::StrokePictures::FromBytes(std::string(64, 'x'), "/d/strokes.dat"); },
         "", "is not a picture file", "\"/d/strokes.dat\" is not a picture file"},
        {"facts, empty", [] { (void)stroke::FactsFile::FromBytes("", "/d/facts.dat"); }, "", "is empty",
         "Facts file \"/d/facts.dat\" is empty"},
        {"words, another kind", [] { (void)stroke::WordsFile::FromBytes("words\n", "/d/words.dat"); }, "",
         "is not a words file", "\"/d/words.dat\" is not a words file"},
        {"words, a count past the end",
         [] { (void)stroke::WordsFile::FromBytes("velkorin-words 1 1\n还有", "/d/words.dat"); }, "byte 17",
         "more words than bytes left",
         "Words file \"/d/words.dat\" is damaged: more words than bytes left (at byte 17)"},
        {"handwriting", [] { (void)stroke::InkFile::Parse("[[[1, 2]]]\n[[[1,", "/d/ink.json"); }, "line 2, byte 6",
         "expected a number",
         "Handwriting file \"/d/ink.json\": expected a number (line 2, byte 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.read();
            // Reached only when the reader returned without throwing. The failure isn't fatal, so
            // the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const stroke::DamagedFileError& e) {
            // Only the folder is compared here; the file's own name is covered by finding the full
            // path in the message.
            EXPECT_EQ(e.file().parent_path(), std::filesystem::path("/d"));
            EXPECT_NE(std::string(e.what()).find(e.file().string()), std::string::npos) << e.what();
            EXPECT_EQ(e.place(), c.place);
            EXPECT_EQ(e.reason(), c.reason);
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
            EXPECT_NE(std::string(e.what()).find(e.reason()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
