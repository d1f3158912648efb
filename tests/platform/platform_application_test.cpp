/*
 * Checks that an exception leaving a handler ends in a message and not in the end of the program,
 * and that questions can be answered by a script. A ScriptedAskService made at the start of a test
 * takes the messages and gives the answers that ask() returns, so it has to exist before the code
 * under test runs.
 */
#include "platform/app/application.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/app/silent_abort.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kelmo;

namespace {

// Runs the handler as an event handler: from a timer, through the event loop.
void runAsHandler(std::function<void()> handler) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // Set before the handler runs, because a handler that throws never comes back here and the
        // loop below would not end.
        ran = true;
        handler();
    });
    while (!ran)
        QCoreApplication::processEvents();
}

TEST(Application, UncaughtHandlerErrorIsShownAndTheProgramGoesOn) {
    ScriptedAskService asked;
    Application::setTitle("KelmoUser");
    runAsHandler([] { throw std::runtime_error("Cannot open file C:\\x.kcf"); });
    runAsHandler([] { throw std::runtime_error("Invalid stream format."); });
    runAsHandler([] { throw 42; });
    runAsHandler([] { throw SilentAbort(); });

    // Four handlers threw but three messages appear: SilentAbort shows none.
    ASSERT_EQ(asked.messages().size(), 3);
    EXPECT_EQ(asked.messages()[0].caption, "KelmoUser");
    EXPECT_EQ(asked.messages()[0].icon, AskIcon::Error);
    // A full stop is added when the text lacks one; the second text keeps its single one.
    EXPECT_EQ(asked.messages()[0].text, "Cannot open file C:\\x.kcf.");
    EXPECT_EQ(asked.messages()[1].text, "Invalid stream format.");
    EXPECT_EQ(asked.messages()[2].text, "");
}

TEST(Application, ErrorTextsAreCodePageText) {
    ScriptedAskService asked;
    Application::guarded([] { throw std::runtime_error("Caf\xE9 \x80"); });
    ASSERT_EQ(asked.messages().size(), 1);
    // In Windows-1252 the bytes E9 and 80 are é and €.
    EXPECT_EQ(asked.messages()[0].text, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC."));
}

TEST(AskService, ScriptedQuestionsAnswerInOrderAndUnscriptedOnesFail) {
    ScriptedAskService asked;
    asked.answer(AskButton::No);
    EXPECT_EQ(ask().question("KelmoScheduler", "Save?", {AskButton::Yes, AskButton::No}),
              AskButton::No);
    EXPECT_THROW(ask().question("KelmoScheduler", "Again?", {AskButton::Yes, AskButton::No}),
                 std::logic_error);
    asked.chooseFile(std::nullopt);
    EXPECT_EQ(ask().saveFileName({"Save As", "", "", "", "kcf"}), std::nullopt);
    EXPECT_EQ(asked.fileDialogs().size(), 1);
}

} // namespace
