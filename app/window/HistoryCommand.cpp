#include "HistoryCommand.h"

#include <chrono>
#include <exception>

#include "Console.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

namespace {

constexpr std::uintmax_t kMaxImportBytes = 64 * 1024 * 1024;

int Fail(const std::string& message) {
    console::WriteAll(2, stroke::Utf8ToLocaleText("velkorin: " + message + "\n"));
    return 2;
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

stroke::Learner Find(const stroke::HistoryStore& store, const std::string& name) {
    if (auto learner = store.FindLearner(name)) return *learner;
    throw stroke::HistoryError(store.File(), "there is no learner " + QuoteShort(name) + " in it");
}

}  // namespace

std::unique_ptr<stroke::HistoryStore> OpenCommandHistory(const CommandLine& command) {
    return stroke::HistoryStore::Open(command.progressFile.empty() ? stroke::HistoryStore::DefaultFile()
                                                                   : command.progressFile);
}

std::string MistakesText(const stroke::HistoryStore& store, const std::string& learner, int count) {
    const auto missed = store.MostMissed(Find(store, learner).id, count);
    if (missed.empty()) throw stroke::HistoryError(store.File(), QuoteShort(learner) + " has no mistakes in it");
    std::string text;
    for (const auto& character : missed) text += character.character;
    return text;
}

int RunHistoryCommand(const CommandLine& command) {
    try {
        auto store = OpenCommandHistory(command);
        if (!command.historyImport.empty()) {
            const std::string csv = stroke::ReadFileBytes(command.historyImport, kMaxImportBytes);
            const auto existing = store->FindLearner(command.learner);
            const auto learner = existing ? *existing : store->AddLearner(command.learner);
            try {
                const int count = store->ImportCsv(learner.id, csv);
                console::WriteAll(1, stroke::Utf8ToLocaleText(std::to_string(count) + " practices imported for " +
                                                              learner.name + "\n"));
            } catch (const stroke::HistoryError& e) {
                if (!existing) store->DeleteLearner(learner.id);  // nothing imported: no new learner either
                // A bad line is the CSV file's fault: named with it.
                if (e.reason().starts_with("line ")) return Fail("\"" + stroke::PathText(command.historyImport) + "\" " + e.reason());
                throw;
            }
            return 0;
        }
        const auto learner = Find(*store, command.learner);
        if (!command.historyExport.empty()) {
            stroke::WriteFileBytes(command.historyExport, store->ExportCsv(learner.id));
            return 0;
        }
        const std::int64_t until =
            command.dueDate.empty() ? stroke::EndOfLocalDay(Now()) : *stroke::EndOfLocalDate(command.dueDate);
        std::string lines;
        for (const auto& due : store->Due(learner.id, until - 1)) {
            lines += due.character + "\t" + stroke::LocalDateText(due.due) + "\n";
        }
        return console::WriteAll(1, stroke::Utf8ToLocaleText(lines)) == 0 ? 0 : 2;
    } catch (const stroke::HistoryError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
