// Starting a conversion: the output file question and Save As, the DVD start and the changed
// disc, the movie-file start through "Execute", "Test Run" and "Step 2 Run".
#include "platform/Shared.h"
#include "dvd/ConversionStart.h"
#include "platform/RealDialogs.h"
#include "tests/dvd/SourceFixture.h"

#include <QAction>
#include <QTimer>

using namespace vt;
using namespace vt::testing;

namespace {

// The exact overwrite question expected when "My Video.avi" is already on the Desktop.
const QString kOverwrite =
    QStringLiteral("A file called 'My Video.avi' already exists. Do you want to overwrite it?");
// The Save As filter: a description, then '|', then the patterns. The SaveAsDialog test reads the
// default extension from this same form.
const QString kSaveFilter = QStringLiteral("Movie (*.avi;)|*.avi;");
// Set as the output before "Action" is pressed. Where a case expects it afterwards, no new output
// was chosen.
const QString kKept = QStringLiteral("kept.avi");

// LowerCaseDvd opens a movie and then writes "dvd" in lower case as the source type. The cases
// expect it to be handled as a movie, so the source-type comparison is case-sensitive.
enum class Source { Movie, Dvd, LowerCaseDvd };

class ConversionStartTest : public SourceFixture {
protected:
    Main& ready(Source source)
    {
        // Only Source::Dvd opens a disc title. The other two open the movie file, and LowerCaseDvd
        // then changes the source type before "Next", "Next".
        Main& m = source == Source::Dvd ? dvdOpened() : movieOpened();
        if (source == Source::LowerCaseDvd)
            m.state().SourceType = QStringLiteral("dvd");
        toReady(m);
        return m;
    }
    // A conversion counts as started either by a recorded "Execute" press (the movie route) or by
    // a StartRip call (the DVD route).
    bool started(Main&) const { return !presses.isEmpty() || ripper.calls.contains("StartRip"); }
};

TEST_F(ConversionStartTest, ExistingMyVideoIsAskedAbout)
{
    // The table of cases. Yes deletes "My Video.avi" and converts into it. No keeps the file and
    // converts into the Save As choice. Cancel starts nothing and keeps kKept. With no file there,
    // nothing is asked and kKept stays.
    struct Case {
        const char* name;
        Source source;
        bool present;
        MsgAnswer answer;
        bool starts;
        const char* output;  // "my": My Video.avi on the Desktop, "chosen": the Save As choice
        bool stillThere;
    } cases[] = {
        {"absent, movie", Source::Movie, false, MsgAnswer::Yes, true, "kept", false},
        {"absent, lower-case dvd is a movie", Source::LowerCaseDvd, false, MsgAnswer::Yes, true, "kept", false},
        {"Yes, movie", Source::Movie, true, MsgAnswer::Yes, true, "my", false},
        {"Yes, DVD", Source::Dvd, true, MsgAnswer::Yes, true, "my", false},
        {"No, movie", Source::Movie, true, MsgAnswer::No, true, "chosen", true},
        {"No, DVD", Source::Dvd, true, MsgAnswer::No, true, "chosen", true},
        {"Cancel, movie", Source::Movie, true, MsgAnswer::Cancel, false, "kept", true},
        {"Cancel, DVD", Source::Dvd, true, MsgAnswer::Cancel, false, "kept", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the records and the Desktop file are cleared first.
        // Otherwise an earlier case's presses, messages or file would count for this one.
        presses.clear();
        messages.shown.clear();
        dialogs.calls.clear();
        QFile::remove(myVideo());
        Main& m = ready(c.source);
        m.state().OutputFile = kKept;
        if (c.present)
            touch(myVideo());
        const QString chosen = desktop.folder + QStringLiteral("/Chosen.avi");
        // An answer is queued for every case, but only the No cases show Save As. The end of the
        // loop discards an unused answer.
        dialogs.saveAnswers.push(chosen);
        QString statusInSaveAs;
        // Reads the status line while Save As is open, which must then be "Save the new file
        // as...".
        dialogs.onShow = [&](const ScriptedFileDialogs::Call&) { statusInSaveAs = m.Label1->text(); };
        bool myVideoAtStartRip = true;
        // Records whether the file still existed at the StartRip call. This proves that, on Yes,
        // it was deleted before extraction began and not later. It starts as true, so a DVD Yes
        // case that never calls StartRip still fails.
        ripper.onCall = [&](const QString& call) {
            if (call == "StartRip")
                myVideoAtStartRip = QFile::exists(myVideo());
        };
        messages.answers.push(c.answer);

        m.Action->click();

        if (c.present) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, kOverwrite);
            EXPECT_EQ(messages.shown[0].title, "Warning");
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        EXPECT_EQ(started(m), c.starts);
        EXPECT_EQ(QFile::exists(myVideo()), c.stillThere);
        const QString output = QString::fromLatin1(c.output);
        EXPECT_EQ(m.state().OutputFile, output == "my" ? myVideo() : output == "chosen" ? chosen : kKept);
        if (output == "chosen") {
            ASSERT_EQ(dialogs.calls.size(), 1);
            EXPECT_EQ(dialogs.calls[0].kind, "save");
            EXPECT_EQ(dialogs.calls[0].folderOrName, "My Video 2");
            EXPECT_EQ(dialogs.calls[0].filter, kSaveFilter);
            EXPECT_EQ(statusInSaveAs, "Save the new file as...");
        } else {
            EXPECT_TRUE(dialogs.calls.isEmpty());
        }
        // A case that does not start ends in the reduced reset: the error text, the source
        // controls shown, "Action" hidden and no ripper call.
        if (!c.starts) {
            EXPECT_EQ(m.Label1->text(), "Error. Please try again");
            EXPECT_TRUE(shown(m.Pushbutton1));
            EXPECT_TRUE(shown(m.OptionHarddisk));
            EXPECT_FALSE(shown(m.Action));
            EXPECT_TRUE(ripper.calls.isEmpty());
        } else if (c.source == Source::Dvd) {
            EXPECT_FALSE(myVideoAtStartRip && c.answer == MsgAnswer::Yes) << "deleted before the start";
        } else {
            // On the movie route, the press records the window as it was when "Execute" was
            // pressed. The status must say the conversion is running, the input field must show
            // the movie, and the output must equal the final OutputFile. On Yes, the old file must
            // already be gone.
            ASSERT_EQ(presses.size(), 1);
            EXPECT_EQ(presses[0].label1, "Conversion is running..");
            EXPECT_EQ(presses[0].inputField, movie());
            EXPECT_EQ(presses[0].outputFile, m.state().OutputFile);
            EXPECT_FALSE(presses[0].myVideoThere && c.answer == MsgAnswer::Yes);
            EXPECT_TRUE(player.calls.contains("close"));
            EXPECT_TRUE(ripper.calls.isEmpty());
        }
        dialogs.onShow = nullptr;
        ripper.onCall = nullptr;
        // std::queue has no clear(), so swapping each queue with an empty one empties it. A
        // leftover answer would otherwise be taken by the next case.
        std::queue<std::optional<QString>>().swap(dialogs.saveAnswers);
        std::queue<MsgAnswer>().swap(messages.answers);
    }
}

// After No, the first Save As choice already exists, so a refusal is shown and Save As opens again
// with "Type a name". The second choice is taken even when it also exists. Cancelling either
// dialog starts nothing. If the second dialog is cancelled, the output is left at the first
// choice.
TEST_F(ConversionStartTest, SaveAsAsksOnceMoreForAnExistingFile)
{
    const QString first = desktop.folder + QStringLiteral("/Taken.avi");
    const QString other = desktop.folder + QStringLiteral("/Other.avi");
    struct Case {
        const char* name;
        std::optional<QString> firstAnswer, secondAnswer;
        bool starts;
        QString output;
    } cases[] = {
        {"second choice new", first, desktop.folder + QStringLiteral("/Fresh.avi"), true,
         desktop.folder + QStringLiteral("/Fresh.avi")},
        {"second choice exists too", first, other, true, other},
        {"second cancelled", first, std::nullopt, false, first},
        {"first cancelled", std::nullopt, std::nullopt, false, kKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        messages.shown.clear();
        dialogs.calls.clear();
        Main& m = ready(Source::Movie);
        // All three files exist, so the first choice is always refused. "Other.avi" exists to show
        // that the second choice is not checked.
        touch(myVideo());
        touch(first);
        touch(other);
        m.state().OutputFile = kKept;
        messages.answers.push(MsgAnswer::No);
        dialogs.saveAnswers.push(c.firstAnswer);
        dialogs.saveAnswers.push(c.secondAnswer);

        m.Action->click();

        EXPECT_EQ(m.state().OutputFile, c.output);
        EXPECT_EQ(presses.size(), c.starts ? 1 : 0);
        // Two dialogs when the first was answered, one when it was cancelled.
        ASSERT_EQ(dialogs.calls.size(), c.firstAnswer ? 2 : 1);
        if (c.firstAnswer) {
            ASSERT_EQ(messages.shown.size(), 2);  // the question, then the refusal
            EXPECT_EQ(messages.shown[1].text, "Error. A file with that name also exists in that location !");
            EXPECT_EQ(messages.shown[1].buttons, MsgButtons::Ok);
            EXPECT_EQ(messages.shown[1].icon, MsgIcon::None);
            EXPECT_EQ(messages.shown[1].title, "Vantoria (Nokia)");
            EXPECT_EQ(dialogs.calls[1].folderOrName, "Type a name");
            EXPECT_EQ(dialogs.calls[1].filter, kSaveFilter);
        }
        // A cancelled Save As lands in the same reduced reset as a Cancel on the question.
        if (!c.starts) {
            // A cancelled Save As is a trapped failure: the reduced reset.
            EXPECT_EQ(m.Label1->text(), "Error. Please try again");
            EXPECT_TRUE(shown(m.Pushbutton1));
            EXPECT_FALSE(shown(m.Action));
        }
        std::queue<std::optional<QString>>().swap(dialogs.saveAnswers);
    }
}

TEST_F(ConversionStartTest, DvdStartsExtractionOrWaitsForAChangedDisc)
{
    // A ripper status of "Ready" starts extraction. ResetRange is sent only for the whole title,
    // followed by SetStartTime with the chosen second and StartRip. An empty status is read as a
    // changed disc: StopRip is sent instead, with ResetRange before it for the whole title.
    struct Case {
        const char* name;
        QString status;
        bool wholeMovie;
        int16_t startSeconds;
        QStringList calls;
    } cases[] = {
        {"whole title", "Ready", true, 1, {"ResetRange", "SetStartTime(1)", "StartRip"}},
        {"start after 15 minutes", "Ready", false, 900, {"SetStartTime(900)", "StartRip"}},
        {"disc changed", "", true, 1, {"ResetRange", "StopRip"}},
        {"disc changed, part of the title", "", false, 900, {"StopRip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main& m = ready(Source::Dvd);
        m.state().WholeMovie = c.wholeMovie;
        m.state().StartSeconds = c.startSeconds;
        ripper.status = c.status;

        m.Action->click();

        // The calls are compared as an ordered list, so their order is part of what is checked.
        EXPECT_EQ(ripper.calls, c.calls);
        EXPECT_TRUE(presses.isEmpty());
        EXPECT_TRUE(player.calls.contains("close"));
        // These hold on both routes: the options menu is disabled, "Action" is hidden and
        // disabled, and Label17 shows the ripper's status.
        EXPECT_FALSE(m.options->isEnabled());
        EXPECT_FALSE(shown(m.Action));
        EXPECT_FALSE(m.Action->isEnabled());
        EXPECT_EQ(m.Label17->text(), c.status);
        if (!c.status.isEmpty()) {
            EXPECT_EQ(m.Label1->text(), "Step 1 of 2. Extracting DVD...");
            EXPECT_EQ(m.Label_TopMessage->text(), "Working...Please wait.");
            EXPECT_TRUE(shown(m.Pushbutton3));
            EXPECT_FALSE(shown(m.Pushbutton1));
            EXPECT_FALSE(m.Timer5->isActive());
        } else {
            // On a changed disc, the user is sent back to the title. "Pushbutton1" is shown but
            // disabled, and Timer5 runs.
            EXPECT_EQ(m.Label1->text(), "A new DVD disc was inserted. Please verify the title once more.");
            EXPECT_FALSE(shown(m.Pushbutton3));
            EXPECT_TRUE(shown(m.Pushbutton1));
            EXPECT_FALSE(m.Pushbutton1->isEnabled());
            EXPECT_TRUE(m.Timer5->isActive());
            // Stopped so that it cannot fire while the next case runs.
            m.Timer5->stop();
        }
    }
}

TEST_F(ConversionStartTest, FailingRippingControlEndsActionAndTestRunInTheTrap)
{
    // A null member pointer means pressing "Action", and &Main::test means choosing "Test Run".
    // Both routes must fall into the trap when SetStartTime fails.
    for (QAction* Main::*item : {static_cast<QAction* Main::*>(nullptr), &Main::test}) {
        SCOPED_TRACE(item ? "Test Run" : "Action");
        Main& m = ready(Source::Dvd);
        ripper.failing = {QStringLiteral("SetStartTime")};
        if (item)
            ASSERT_TRUE(m.chooseMenuItem(m.*item));
        else
            m.Action->click();
        // The failure happens before StartRip, so extraction never begins. The reduced reset
        // disables "special" but leaves "Start after" enabled.
        EXPECT_FALSE(ripper.calls.contains("StartRip"));
        EXPECT_EQ(m.Label1->text(), "Error. Please try again");
        EXPECT_TRUE(shown(m.Pushbutton1));
        EXPECT_FALSE(m.special->isEnabled());
        EXPECT_TRUE(m.MenuStartAfter->isEnabled());  // the reduced reset keeps it
        // Cleared so that the next route's ripper calls succeed apart from the one under test.
        ripper.failing.clear();
    }
}

TEST_F(ConversionStartTest, TestRunTakesMinuteFifteenIntoTestAvi)
{
    // The start second and the whole-movie flag are both ignored by the test run, which always
    // sends 900 seconds (minute 15) and 1800 frames.
    for (int16_t startSeconds : {int16_t(1), int16_t(2700)}) {
        SCOPED_TRACE(startSeconds);
        messages.shown.clear();
        Main& m = ready(Source::Dvd);
        m.state().StartSeconds = startSeconds;
        m.state().WholeMovie = startSeconds == 1;
        touch(desktop.folder + QStringLiteral("/Test.avi"));
        touch(myVideo());
        ripper.status = QStringLiteral("Title 1 ready");

        ASSERT_TRUE(m.chooseMenuItem(m.test));

        EXPECT_EQ(ripper.calls, QStringList({"SetStartTime(900)", "SetFrameCount(1800)", "StartRip"}));
        // Both "Test.avi" and "My Video.avi" exist. No question is shown, and "Test.avi" is taken
        // as the output.
        EXPECT_TRUE(messages.shown.isEmpty());  // an existing file is not asked about
        EXPECT_EQ(m.state().OutputFile, desktop.folder + QStringLiteral("/Test.avi"));
        EXPECT_EQ(m.Label1->text(), "Test Run. Step 1 of 2. Only one random minute will be converted.");
        EXPECT_EQ(m.Label_TopMessage->text(), "Test Run...Please wait.");
        EXPECT_EQ(m.Label17->text(), "Title 1 ready");
        EXPECT_TRUE(shown(m.Pushbutton3));
        // Unlike the normal DVD start, "Action" is hidden but stays enabled, and the options menu
        // stays enabled.
        EXPECT_FALSE(shown(m.Action));
        EXPECT_TRUE(m.Action->isEnabled());
        EXPECT_TRUE(m.options->isEnabled());
        EXPECT_TRUE(player.calls.contains("close"));
    }
}

TEST_F(ConversionStartTest, Step2RunEncodesTheIntermediateFileOrSaysThereIsNone)
{
    struct Case {
        const char* tempDrive;
        bool present;
    } cases[] = {{"C:\\", true}, {"Z:\\", true}, {"C:\\", false}, {"D:\\", false}, {"Z:\\", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tempDrive) + (c.present ? " present" : " absent"));
        presses.clear();
        messages.shown.clear();
        // D: and Z: are mapped to host folders, and DriveLetter names the temporary drive.
        // Choosing the DVD source then makes the input temp.mpg on that drive.
        mapDrive('D', QStringLiteral("d"));
        mapDrive('Z', QStringLiteral("z"));
        store(QStringLiteral("DriveLetter"), QString::fromLatin1(c.tempDrive));
        Main& m = startWatching();
        chooseSource(m.OptionDVD);  // the input file becomes temp.mpg on the temporary drive
        // The host file behind that drive path is made or removed to set up the case.
        const QString host = m.shared().hostPath(m.state().InputFile);
        QFile::remove(host);
        if (c.present)
            touch(host);
        m.state().OutputFile = kKept;
        m.Label1->setText(QStringLiteral("before"));

        ASSERT_TRUE(m.chooseMenuItem(m.step2only));

        // When the file is present, "Execute" is pressed once. The status says step 2 is running,
        // and the output is "Saved Video.avi" on the Desktop.
        if (c.present) {
            ASSERT_EQ(presses.size(), 1);
            EXPECT_EQ(presses[0].label1, "Step 2 is running..");
            EXPECT_EQ(presses[0].outputFile, desktop.folder + QStringLiteral("/Saved Video.avi"));
            EXPECT_TRUE(messages.shown.isEmpty());
        } else {
            EXPECT_TRUE(presses.isEmpty());
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text,
                      "There's nothing to convert. No temporary file 'temp.mpg' found in your C:\\ directory");
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
            // When the file is absent, nothing changes: the output and the status line keep their
            // earlier values.
            EXPECT_EQ(m.state().OutputFile, kKept);
            EXPECT_EQ(m.Label1->text(), "before");
        }
    }
}

}  // namespace

// The default extension comes from the first pattern after '|'. "*.*", and a filter without '|',
// give no extension.
TEST(SaveAsDialog, NameWithoutExtensionTakesTheFiltersExtension)
{
    EXPECT_EQ(RealFileDialogs::defaultSuffix(QStringLiteral("Movie (*.avi;)|*.avi;")), "avi");
    EXPECT_EQ(RealFileDialogs::defaultSuffix(QStringLiteral("Movies (*.avi;*.mpg)|*.avi;*.mpg")), "avi");
    EXPECT_EQ(RealFileDialogs::defaultSuffix(QStringLiteral("All (*.*)|*.*")), "");
    EXPECT_EQ(RealFileDialogs::defaultSuffix(QStringLiteral("Anything")), "");
}
