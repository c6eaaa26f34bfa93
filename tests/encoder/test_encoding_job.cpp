// Step 2 pressed in the window, with the tests' scripted converter library.
#include "app/Main.h"
#include "encoder/EncodingJob.h"
#include "encoder/ffconvapi.h"
#include "platform/CheckBox.h"
#include "tests/encoder/ScriptedConverter.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::testing {
namespace {

// These texts are compared with the shown boxes and labels as whole strings, so any change of
// wording fails the tests.
const QString kUnsupported =
    QStringLiteral("Sorry, that video can't be converted. It's an unsupported type.");
const QString kReady = QStringLiteral("Ready. Move the video to your phone. It's here: ");
const QString kAnother = QStringLiteral("Ready. Would you like to do another one?");
const QString kAfterExtraction =
    QStringLiteral("Now the last step. Encoding for mobile phone. Please wait...");

class EncodingJobTest : public WindowFixture {
protected:
    // The fixture's converter library is the scripted one. Its script is five calls with total 3:
    // a start, progress 1 to 3, and an end in state 3.
    EncodingJobTest() : lib(QStringLiteral(SCRIPTED_CONVERTER))
    {
        services.converterLibrary = lib.path();
        // A short run: start, three calls of progress, end.
        lib.addCall(3, 0, 0);
        for (int i = 1; i <= 3; ++i)
            lib.addCall(3, i, 1);
        lib.addCall(3, 3, 3);
    }

    // The window as "Action" leaves it for a movie file from the hard disk: the ready stage.
    Main& readyForMovieFile()
    {
        Main& m = start();
        m.state().InputFile = QStringLiteral("/videos/clip.avi");
        m.state().ContentType = QStringLiteral("Home");
        m.state().SourceType = QStringLiteral("Harddisk");
        // Hiding the source question and showing Action sets up the window as it stands after the
        // source was chosen.
        m.Pushbutton1->hide();
        m.OptionHarddisk->hide();
        m.OptionCD->hide();
        m.OptionDVD->hide();
        m.Label_SourceDrive->hide();
        m.Action->show();
        m.Label_TopMessage->show();
        m.Label1->setText(QStringLiteral("Working"));
        return m;
    }

    // The intermediate file sits in the c folder of the fixture's tmp directory. The tests expect
    // a complete run to delete it.
    QString tempFile() const { return tmp.filePath(QStringLiteral("c/temp.mpg")); }
    void makeTempFile()
    {
        QFile f(tempFile());
        // An ASSERT in a helper returns from the helper only; the test goes on and reports the
        // failure.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("extracted");
    }

    // The texts of every message box shown so far, in order.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto& s : messages.shown)
            out.append(s.text);
        return out;
    }

    // The source question after a finishing or a reset.
    void expectSourceQuestion(Main& m)
    {
        EXPECT_FALSE(m.Label_SourceDrive->isHidden());
        EXPECT_FALSE(m.OptionHarddisk->isHidden());
        EXPECT_FALSE(m.OptionDVD->isHidden());
        EXPECT_FALSE(m.Pushbutton1->isHidden());
        EXPECT_TRUE(m.Pushbutton1->isEnabled());
        EXPECT_TRUE(m.Action->isHidden());
        EXPECT_TRUE(m.Pushbutton3->isHidden());
        EXPECT_TRUE(m.Label_TopMessage->isHidden());
        EXPECT_TRUE(m.cmd_execute->isEnabled());
        EXPECT_TRUE(m.Phone->isEnabled());
        EXPECT_FALSE(m.cmd_cancel->isEnabled());
        EXPECT_TRUE(m.Sharp_Option->isEnabled());
        EXPECT_TRUE(m.Smooth_Option->isEnabled());
        EXPECT_TRUE(m.state().EncodeAfterRip);
    }

    ScriptedConverter lib;
};

// The options the 9500 profile sends for home video, in order, with the output file last as a bare
// argument.
QStringList optionsOf9500Home(const QString& input, const QString& output)
{
    return {QStringLiteral("-hq"),         QStringLiteral("-i ") + input,
            QStringLiteral("-vcodec mpeg4"), QStringLiteral("-b 200"),
            QStringLiteral("-r 10"),       QStringLiteral("-s 264x200"),
            QStringLiteral("-croptop 0"),  QStringLiteral("-cropbottom 0"),
            QStringLiteral("-cropleft 0"), QStringLiteral("-cropright 0"),
            QStringLiteral("-acodec mp3"), QStringLiteral("-ab 32"),
            QStringLiteral("-ar 16000"),   QStringLiteral("-ac 1"),
            QStringLiteral("-y"),          output};
}

TEST_F(EncodingJobTest, FirstConversionSendsTheProfileRunsAndReportsBeforeReturning)
{
    Main& m = readyForMovieFile();
    const QString output = m.state().OutputFile;
    QString labelAtBox;
    bool cancelHiddenAtBox = false, openShownAtBox = false, stoppedRipAtBox = false;
    // onShow samples the window at the moment the box appears. The label already names the file,
    // cancel is hidden, the open button is shown and StopRip has been called.
    messages.onShow = [&](const auto&) {
        labelAtBox = m.Label1->text();
        cancelHiddenAtBox = m.cmd_cancel->isHidden();
        openShownAtBox = !m.Pushbutton1->isHidden();
        stoppedRipAtBox = ripper.calls.contains(QStringLiteral("StopRip"));
    };
    m.cmd_execute->click();

    EXPECT_EQ(lib.log().first(), QStringLiteral("ClearConverter"));
    EXPECT_EQ(lib.options(), optionsOf9500Home(QStringLiteral("/videos/clip.avi"), output));
    EXPECT_TRUE(lib.ran());
    EXPECT_EQ(shownTexts(), QStringList{kReady + output});
    EXPECT_EQ(labelAtBox, QStringLiteral("Ready. Move the file to your phone. It's here: ") + output);
    EXPECT_TRUE(cancelHiddenAtBox);
    EXPECT_TRUE(openShownAtBox);
    EXPECT_TRUE(stoppedRipAtBox);
    // After the box, the label offers another run and the source question returns.
    EXPECT_EQ(m.Label1->text(), kAnother);
    EXPECT_EQ(m.Label_TopMessage->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(m.cmd_cancel->isHidden());
    expectSourceQuestion(m);
    // The converter is released once the run has been reported.
    EXPECT_FALSE(m.encodingJob().converter().loaded());
}

TEST_F(EncodingJobTest, AfterAnExtractionTheBoxComesFirstAndNamesTheWrittenFile)
{
    Main& m = readyForMovieFile();
    // After an extraction, for a phone whose profile writes its own output file.
    store(QStringLiteral("phone"), QStringLiteral("SX1"));
    m.state().ConvertStep = ConversionStep::Extracted;
    m.Label1->setText(kAfterExtraction);
    m.Action->hide();
    m.Pushbutton3->show();
    QString labelAtBox;
    // stoppedRipAtBox starts true, so the EXPECT_FALSE below fails if the box never appears.
    bool cancelShownAtBox = false, openHiddenAtBox = false, stoppedRipAtBox = true;
    messages.onShow = [&](const auto&) {
        labelAtBox = m.Label1->text();
        cancelShownAtBox = !m.cmd_cancel->isHidden();
        openHiddenAtBox = m.Pushbutton1->isHidden();
        stoppedRipAtBox = ripper.calls.contains(QStringLiteral("StopRip"));
    };
    m.cmd_execute->click();

    // The message names the file that was written, not the output chosen for other phones.
    const QString written = QDir(desktop.folder).filePath(QStringLiteral("DVD.3gp"));
    // The written path is the last option sent, as a bare argument.
    EXPECT_EQ(lib.options().last(), written);
    EXPECT_EQ(shownTexts(), QStringList{kReady + written});
    // At the box, the window still shows the extraction-step label and cancel, and StopRip has not
    // been called yet. All three change only after the box.
    EXPECT_EQ(labelAtBox, kAfterExtraction);
    EXPECT_TRUE(cancelShownAtBox);
    EXPECT_TRUE(openHiddenAtBox);
    EXPECT_FALSE(stoppedRipAtBox);
    EXPECT_TRUE(ripper.calls.contains(QStringLiteral("StopRip")));
    EXPECT_EQ(m.Label1->text(), kAnother);
    EXPECT_TRUE(m.cmd_cancel->isHidden());
    expectSourceQuestion(m);
    // Finishing leaves ConvertStep at Extracted.
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::Extracted);
}

// A rejected option: whether the converter runs, and every option is sent all the same.
struct Rejection {
    const char* name;
    const char* rejected;
    bool runs;
};
void PrintTo(const Rejection& c, std::ostream* os)
{
    *os << c.name;
}


class RejectionTest : public EncodingJobTest, public ::testing::WithParamInterface<Rejection> {};

TEST_P(RejectionTest, SendsEveryOptionAndRunsOnlyWhenAllButHqWereAccepted)
{
    Main& m = readyForMovieFile();
    const QString output = m.state().OutputFile;
    const QString rejected = QString::fromLatin1(GetParam().rejected);
    // The "output" case rejects the actual output path, which is known only after
    // readyForMovieFile.
    lib.reject(rejected == QLatin1String("output") ? output : rejected);
    makeTempFile();
    m.cmd_execute->click();

    // Every option is sent even after one is rejected, so the list is the same in each case.
    EXPECT_EQ(lib.options(), optionsOf9500Home(QStringLiteral("/videos/clip.avi"), output));
    // Only the -hq rejection still lets the converter run.
    EXPECT_EQ(lib.ran(), GetParam().runs);
    if (GetParam().runs) {
        EXPECT_EQ(shownTexts(), QStringList{kReady + output});
        // A complete run deletes the intermediate file.
        EXPECT_FALSE(QFile::exists(tempFile()));
    } else {
        // A failed run: no report of a file that was not written, and the extracted file stays.
        EXPECT_EQ(shownTexts(), QStringList{kUnsupported});
        EXPECT_EQ(m.Label1->text(), QStringLiteral("You can start again"));
        EXPECT_TRUE(QFile::exists(tempFile()));
        expectSourceQuestion(m);
        EXPECT_TRUE(m.cmd_cancel->isHidden());
    }
}

// Each case rejects one option by name. "output" is replaced in the test by the output path.
INSTANTIATE_TEST_SUITE_P(Options, RejectionTest,
                         ::testing::Values(Rejection{"hq", "-hq", true}, Rejection{"y", "-y", false},
                                           Rejection{"input", "-i", false},
                                           Rejection{"rate", "-b", false},
                                           Rejection{"channels", "-ac", false},
                                           Rejection{"output", "output", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncodingJobTest, EmptyFields)
{
    Main& m = readyForMovieFile();
    // A phone of no profile: the fields go as they stand.
    store(QStringLiteral("phone"), QStringLiteral("p900"));
    // With UseQscale set and qscale_txt empty, the test expects "-qscale " with an empty value. An
    // empty frame rate and an empty crop are not sent at all.
    m.state().UseQscale = true;
    m.qscale_txt->clear();
    m.txt_frame_rate->clear();
    m.cropleft->clear();
    m.txt_input_file->setText(QStringLiteral("/videos/a.avi"));
    m.cmd_execute->click();

    const QStringList sent = lib.options();
    EXPECT_TRUE(sent.contains(QStringLiteral("-qscale ")));  // the rate goes even when empty
    EXPECT_FALSE(sent.contains(QStringLiteral("-b 184")));
    for (const QString& option : sent) {
        EXPECT_FALSE(option.startsWith(QStringLiteral("-r "))) << option.toStdString();
        EXPECT_FALSE(option.startsWith(QStringLiteral("-cropleft"))) << option.toStdString();
    }
    EXPECT_TRUE(lib.ran());

    // An empty output file is a rejected one.
    lib.reject(QStringLiteral("none"));
    m.txt_output_file->clear();
    messages.shown.clear();
    m.Label1->setText(QStringLiteral("Working"));
    // The ExecConverter count before the click shows whether this second click ran the converter
    // at all.
    const int runsBefore = lib.log().count(QStringLiteral("ExecConverter"));
    m.cmd_execute->click();
    EXPECT_EQ(lib.log().count(QStringLiteral("ExecConverter")), runsBefore);
    // The refusal gives the same unsupported-type box as a failed run.
    EXPECT_EQ(shownTexts(), QStringList{kUnsupported});
}

TEST_F(EncodingJobTest, FailedRunAndTheRunAfterIt)
{
    Main& m = readyForMovieFile();
    // A nonzero result from ExecConverter marks the run as failed.
    lib.setResult(7);
    makeTempFile();
    QString labelAtBox;
    messages.onShow = [&](const auto&) { labelAtBox = m.Label1->text(); };
    m.cmd_execute->click();

    EXPECT_EQ(shownTexts(), QStringList{kUnsupported});
    EXPECT_EQ(labelAtBox, QStringLiteral("Working"));  // the reset follows the box
    EXPECT_EQ(m.Label1->text(), QStringLiteral("You can start again"));
    EXPECT_EQ(m.Label_TopMessage->text(), QStringLiteral("Ready"));
    // After a failed run, the intermediate file is kept and ConvertStep goes back to None.
    EXPECT_TRUE(QFile::exists(tempFile()));
    EXPECT_TRUE(m.cmd_cancel->isHidden());
    expectSourceQuestion(m);
    EXPECT_EQ(m.state().ConvertStep, ConversionStep::None);

    // The next conversion finishes by its own result.
    lib.setResult(0);
    messages.shown.clear();
    m.cmd_execute->click();
    EXPECT_EQ(shownTexts(), QStringList{kReady + m.state().OutputFile});
    EXPECT_EQ(m.Label1->text(), kAnother);
    // This time the run succeeds, and the intermediate file is deleted.
    EXPECT_FALSE(QFile::exists(tempFile()));
}

TEST_F(EncodingJobTest, StopDuringTheRun)
{
    Main& m = readyForMovieFile();
    makeTempFile();
    // Eight more progress calls make thirteen in all, enough to pass the served fifth call.
    for (int i = 0; i < 8; ++i)
        lib.addCall(3, 3, 1);
    struct Seen {
        bool cancelUsable, othersHidden, locked;
        QString top;
    };
    QList<Seen> seen;
    // Before each call, seen records whether Stop is usable, whether the other buttons are hidden,
    // whether the choices are locked, and the top label.
    lib.beforeCall = [&](int index) {
        seen.append({!m.cmd_cancel->isHidden() && m.cmd_cancel->isEnabled(),
                     m.Action->isHidden() && m.Pushbutton1->isHidden() && m.Pushbutton3->isHidden(),
                     !m.Phone->isEnabled() && !m.cmd_execute->isEnabled() &&
                         !m.Sharp_Option->isEnabled() && !m.Smooth_Option->isEnabled(),
                     m.Label_TopMessage->text()});
        // The user presses "Stop"; the window handles it at the next served call (the fifth).
        if (index == 1)
            QTimer::singleShot(0, m.cmd_cancel, [&m] { m.cmd_cancel->click(); });
    };
    m.cmd_execute->click();

    // seen[i] is the window before call i + 1. The zero-delay timer fires only when the binding
    // processes messages at call 5. So seen[4] still has a usable Stop, and seen[5] shows the stop
    // handled.
    ASSERT_EQ(seen.size(), 13);
    EXPECT_TRUE(seen[1].cancelUsable);
    EXPECT_TRUE(seen[1].othersHidden);
    EXPECT_TRUE(seen[1].locked);
    EXPECT_EQ(seen[1].top, QStringLiteral("Working...Please wait."));
    EXPECT_TRUE(seen[4].cancelUsable);
    EXPECT_FALSE(seen[5].cancelUsable);
    EXPECT_TRUE(seen[5].othersHidden);
    EXPECT_EQ(seen[5].top, QStringLiteral("Cancelled"));
    const QList<int> answers = lib.answers();
    // Calls 1 to 4 were answered 1, and all nine calls from call 5 on were answered 0. Without
    // stopOnZero, the script keeps calling to its end.
    EXPECT_EQ(answers.mid(0, 4), QList<int>(4, 1));
    EXPECT_EQ(answers.mid(4), QList<int>(9, 0));
    // The run ends by its result like any other: here it converted what it had.
    EXPECT_EQ(shownTexts(), QStringList{kReady + m.state().OutputFile});
    EXPECT_EQ(m.Label_TopMessage->text(), QStringLiteral("Ready"));
    expectSourceQuestion(m);
    // Only part of the intermediate file was encoded: it stays for another run.
    EXPECT_TRUE(QFile::exists(tempFile()));

    // The next run that nobody stops removes it as usual.
    lib.beforeCall = nullptr;
    m.cmd_execute->click();
    EXPECT_FALSE(QFile::exists(tempFile()));
}

TEST_F(EncodingJobTest, TempFileAbsentIsPassedOverQuietly)
{
    Main& m = readyForMovieFile();
    m.cmd_execute->click();
    // With no intermediate file there is only the ready box, and no report about deleting.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(m.Label1->text(), kAnother);
}

// Makes `file` impossible to delete: a read-only folder, or for root the immutable flag.
// Returns a function that undoes it, or nothing when neither works here.
std::function<void()> protectFromDeletion(const QString& file)
{
    // The folder holds the file, so making the folder read-only stops the file's deletion.
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    // Root ignores permission bits, so for root the immutable attribute is used instead.
    if (geteuid() != 0) {
        if (chmod(dir.constData(), 0555) != 0)
            return {};
        return [dir] { chmod(dir.constData(), 0755); };
    }
    const QByteArray path = QFile::encodeName(file);
    const int fd = open(path.constData(), O_RDONLY);
    if (fd < 0)
        return {};
    int flags = 0;
    // The comma expression sets FS_IMMUTABLE_FL in the flags just read and writes them back only
    // when the read succeeded. A file system without these flags makes ok false, so the function
    // returns nothing.
    const bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                    (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    close(fd);
    if (!ok)
        return {};
    // The undo clears only the immutable bit and keeps the other flags read from the file.
    return [path] {
        const int fd = open(path.constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            close(fd);
    };
}

TEST_F(EncodingJobTest, TempFileThatCannotBeDeletedIsReportedAndTheProgramGoesOn)
{
    Main& m = readyForMovieFile();
    makeTempFile();
    const auto undo = protectFromDeletion(tempFile());
    if (!undo)
        GTEST_SKIP() << "cannot protect a file from deletion here";
    m.cmd_execute->click();
    // undo runs right after the click, before any ASSERT can end the test, so the file is freed
    // for cleanup.
    undo();

    // The ready box comes first, then the deletion report naming the file. The file stays, and the
    // window returns to the source question.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].text.startsWith(kReady));
    EXPECT_TRUE(messages.shown[1].text.contains(tempFile())) << messages.shown[1].text.toStdString();
    EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("could not be deleted")));
    EXPECT_TRUE(QFile::exists(tempFile()));
    EXPECT_EQ(m.Label1->text(), kAnother);
    expectSourceQuestion(m);
}

class UnusableLibraryTest : public EncodingJobTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableLibraryTest, TellsTheUserAndLeavesTheWindowUsable)
{
    // converterLibrary is set before start(), replacing the scripted library's path that the
    // fixture set.
    services.converterLibrary = QString::fromLatin1(GetParam());
    Main& m = readyForMovieFile();
    makeTempFile();
    m.cmd_execute->click();

    // There is one box saying the converter could not start. The intermediate file is kept, and
    // the scripted library never ran.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("could not start")));
    EXPECT_EQ(m.Label1->text(), QStringLiteral("You can start again"));
    EXPECT_TRUE(QFile::exists(tempFile()));
    expectSourceQuestion(m);
    EXPECT_FALSE(lib.ran());
}

INSTANTIATE_TEST_SUITE_P(Libraries, UnusableLibraryTest,
                         ::testing::Values("/nonexistent/libstep2.so", SCRIPTED_CONVERTER_WITHOUT_EXEC));

TEST_F(EncodingJobTest, ClosingDuringTheRunLetsTheConverterFinishThenEnds)
{
    Main& m = readyForMovieFile();
    // stopOnZero makes ExecConverter return at the first call answered 0.
    lib.stopOnZero(true);
    int exitsDuringRun = -1;
    lib.beforeCall = [&](int index) {
        if (index == 1) {
            // The window closes before call 2. process.exits read here shows whether the process
            // ended while the converter was still running.
            m.close();
            exitsDuringRun = process.exits;
        }
    };
    m.cmd_execute->click();

    EXPECT_EQ(exitsDuringRun, 0);           // the process waits for the converter
    EXPECT_EQ(lib.answers(), (QList<int>{1, 0}));  // told to stop at its next call
    EXPECT_EQ(lib.log().last(), QStringLiteral("ExecConverter returns"));
    EXPECT_EQ(process.exits, 1);            // then it ends
    EXPECT_TRUE(messages.shown.isEmpty());  // no finishing
    // The converter is released by the time the program ends, and no finishing box appears.
    EXPECT_FALSE(m.encodingJob().converter().loaded());
}

TEST_F(EncodingJobTest, ClosingWhileNothingRunsEndsAtOnce)
{
    Main& m = readyForMovieFile();
    m.close();
    EXPECT_EQ(process.exits, 1);
}

}  // namespace
}  // namespace vt::testing
