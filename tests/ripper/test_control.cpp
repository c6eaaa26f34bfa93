// The ripping control of the program, driven through its members on authored DVD folders.
#include "DamagedDiscs.h"
#include "Media.h"
#include "platform/DriveMap.h"
#include "platform/DvdDialogs.h"
#include "platform/DvdRippingControl.h"
#include "platform/RuntimeError.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <future>
#include <limits>

using namespace vt;
using namespace vt::test;
namespace fs = std::filesystem;

namespace {

class RippingControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        drive_ = folder_ / "drive";
        fs::copy(dvdMedia().ntsc, drive_, fs::copy_options::recursive);
        fs::create_directories(folder_ / "c");
        settings_ = std::make_unique<SettingsStore>(QString::fromStdString((folder_ / "settings").string()));
        setDrive('C', folder_ / "c");
        setDrive('D', drive_);
        // An empty system tree: the drives are those of the settings only.
        drives_ = std::make_unique<DriveMap>(*settings_, QString::fromStdString((folder_ / "sys").string()));
        x_ = std::make_unique<DvdRippingControl>(*drives_);
        QObject::connect(x_.get(), &RippingControl::Progress, [this](double p) {
            percents_.push_back(p);
            onUiThread_.push_back(QThread::currentThread() == qApp->thread());
            statuses_.push_back(x_->Status());
        });
        QObject::connect(x_.get(), &RippingControl::ExtractionFailed, [this] {
            ++failures_;
            EXPECT_FALSE(percents_.empty());  // after the last progress event
        });
    }

    void setDrive(char letter, const fs::path& host)
    {
        settings_->write(QStringLiteral("DORUDUDO"), QStringLiteral("Drives"), QString(QLatin1Char(letter)),
                         QString::fromStdString(host.string()));
    }

    // The next title selection chooses title n and presses OK; 0 presses Cancel.
    void answerTitle(int n)
    {
        x_->setDialogHook([this, n](QDialog& d) {
            auto& dlg = dynamic_cast<TitleSelectDialog&>(d);
            shownMessage_ = dlg.message();
            listed_ = dlg.list()->topLevelItemCount();
            if (n == 0)
                return int(QDialog::Rejected);
            dlg.chooseTitle(n);
            if (!dlg.okButton()->isEnabled())
                return int(QDialog::Rejected);
            dlg.okButton()->click();
            return dlg.result();
        });
    }

    void open(int title)
    {
        answerTitle(title);
        x_->InitSource();
        x_->SelectTitle();
    }

    // Waits for the extraction to end and delivers its queued events.
    void finish()
    {
        x_->waitForFinished();
        QCoreApplication::sendPostedEvents();
    }

    fs::path ripped() const { return folder_ / "c" / "temp.mpg"; }

    // A stand-in for the disc helper: a shell script with this body, run in its place. With
    // `onlyWork` ("rip"), the script has read the request into $request and takes only that
    // work; the real helper does the rest.
    void fakeHelper(const std::string& body, const std::string& onlyWork = {})
    {
        const fs::path script = folder_ / "fake-helper";
        std::ofstream out(script);
        out << "#!/bin/sh\n";
        if (!onlyWork.empty()) {
            out << "read request\ncase \"$request\" in\n*'\"work\":\"" << onlyWork << "\"'*) ;;\n*) echo \"$request\" | '"
                << x_->helperProgram().toStdString() << "'; exit ;;\nesac\n";
        }
        out << body << "\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
        x_->setHelperProgram(QString::fromStdString(script.string()));
    }

    // The same, where an empty body stands for a helper program that is not there at all.
    void standInHelper(const char* body, const std::string& onlyWork = {})
    {
        if (*body)
            fakeHelper(body, onlyWork);
        else
            x_->setHelperProgram(QString::fromStdString((folder_ / "no-such-helper").string()));
    }

    // What an extraction that did not complete leaves: a last event below 100, then one
    // failure event, a Status that says why and no "Done", and a control that can start again.
    void expectFailedExtraction(const QString& says)
    {
        ASSERT_FALSE(percents_.empty());
        EXPECT_LT(percents_.back(), 100.0);
        EXPECT_EQ(std::count(percents_.begin(), percents_.end(), 100.0), 0);
        EXPECT_EQ(failures_, 1);
        EXPECT_TRUE(x_->Status().contains(says)) << x_->Status().toStdString();
        EXPECT_FALSE(x_->Status().contains(QStringLiteral("Done")));
        EXPECT_FALSE(x_->running());
        EXPECT_EQ(x_->ReadyState(), 1);
    }

    fs::path folder_;
    fs::path drive_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<DriveMap> drives_;
    std::unique_ptr<DvdRippingControl> x_;
    std::vector<double> percents_;
    std::vector<bool> onUiThread_;
    std::vector<QString> statuses_;
    QString shownMessage_;
    int listed_ = -1;
    int failures_ = 0;
};

}  // namespace

TEST_F(RippingControlTest, TitleSelectionGivesTheSourcePathOfItsTitleSet)
{
    open(3);
    EXPECT_EQ(listed_, 3);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_02_1.VOB"));
    EXPECT_EQ(x_->SourcePath().at(17), QLatin1Char('2'));
    EXPECT_FALSE(x_->Status().isEmpty());
    EXPECT_EQ(x_->ReadyState(), 1);
    x_->LoadTitleInfo();
    EXPECT_NEAR(x_->TitleLength(), 6.0, 0.001);

    open(2);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"));
    x_->LoadTitleInfo();
    EXPECT_NEAR(x_->TitleLength(), 3.0, 0.001);

    open(0);
    EXPECT_TRUE(x_->SourcePath().isEmpty());
    EXPECT_EQ(x_->ReadyState(), 0);
    EXPECT_THROW(x_->StartRip(), RuntimeError);
}

TEST_F(RippingControlTest, WindowsAreModalAndReturnWhenClosed)
{
    x_->InitSource();
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TitleSelectDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->chooseTitle(2);
        dlg->okButton()->click();
    });
    x_->SelectTitle();
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"));
    EXPECT_EQ(x_->chosenTitle(), 2);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<ExtraFeaturesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->firstChapter()->setValue(2);
        dlg->okButton()->click();
    });
    x_->ShowExtraFeatures();
    EXPECT_EQ(x_->extraFeatures().firstChapter, 2);

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<DriveSettingsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->reject();  // closed without OK: nothing changes
    });
    x_->ShowSettings();
    EXPECT_EQ(x_->driveRoot(), QStringLiteral("D:\\"));
}

TEST_F(RippingControlTest, ExtractionReportsOnTheUiThreadAndEndsWithExactly100)
{
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->ResetRange();
    x_->SetStartTime(1);  // the window's whole title: from second 1, its beginning
    x_->StartRip();
    finish();
    ASSERT_FALSE(percents_.empty());
    EXPECT_EQ(percents_.back(), 100.0);
    EXPECT_EQ(std::count(percents_.begin(), percents_.end(), 100.0), 1);
    EXPECT_TRUE(std::is_sorted(percents_.begin(), percents_.end()));
    EXPECT_EQ(std::count(onUiThread_.begin(), onUiThread_.end(), false), 0);
    EXPECT_TRUE(statuses_.back().contains(QStringLiteral("Done"))) << statuses_.back().toStdString();
    EXPECT_EQ(readFile(ripped()), readFile(drive_ / "VIDEO_TS" / "VTS_02_1.VOB"));
    EXPECT_EQ(x_->ReadyState(), 1);
}

TEST_F(RippingControlTest, StartTimeAndFrameCountLimitTheExtraction)
{
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\whole.mpg"));
    x_->StartRip();
    finish();
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->SetStartTime(3);    // two seconds into the title
    x_->SetFrameCount(60);  // two seconds
    x_->StartRip();
    finish();
    const StreamTimes w = videoTimes(folder_ / "c" / "whole.mpg");
    const StreamTimes p = videoTimes(ripped());
    EXPECT_NEAR(p.start - w.start, 2.0, 0.61);
    EXPECT_NEAR(p.duration, 2.0, 0.61);

    x_->ResetRange();  // the whole title again
    x_->StartRip();
    finish();
    EXPECT_EQ(fs::file_size(ripped()), fs::file_size(folder_ / "c" / "whole.mpg"));
}

TEST_F(RippingControlTest, StopHalfWayStillReportsCompletion)
{
    x_->StopRip();  // harmless when nothing runs
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    std::promise<void> stopped;
    std::future<void> stoppedSeen = stopped.get_future();
    bool asked = false;
    // The extraction waits at its half-way step until the window has pressed Stop.
    x_->setWorkerProgressHook([&](double p) {
        if (p >= 50 && stoppedSeen.valid())
            stoppedSeen.wait_for(std::chrono::seconds(10));
    });
    QObject::connect(x_.get(), &RippingControl::Progress, [&](double p) {
        if (p >= 50 && p < 100 && !asked) {
            asked = true;
            x_->StopRip();
            stopped.set_value();
        }
    });
    x_->StartRip();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!asked && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(asked);
    finish();
    EXPECT_EQ(percents_.back(), 100.0);
    EXPECT_TRUE(statuses_.back().contains(QStringLiteral("Done"))) << statuses_.back().toStdString();
    const auto whole = fs::file_size(drive_ / "VIDEO_TS" / "VTS_02_1.VOB");
    EXPECT_GT(fs::file_size(ripped()), 0u);
    EXPECT_LT(fs::file_size(ripped()), whole);
    EXPECT_GT(videoTimes(ripped()).duration, 1.0);
    x_->StopRip();
}

TEST_F(RippingControlTest, StatusIsEmptyWhileAnotherDiscIsInTheDrive)
{
    open(1);
    ASSERT_FALSE(x_->Status().isEmpty());
    const fs::path away = folder_ / "away";
    fs::rename(drive_, away);
    fs::copy(dvdMedia().pal, drive_, fs::copy_options::recursive);
    EXPECT_TRUE(x_->Status().isEmpty());
    fs::remove_all(drive_);
    EXPECT_TRUE(x_->Status().isEmpty());  // no disc at all
    fs::rename(away, drive_);
    EXPECT_FALSE(x_->Status().isEmpty());

    // The restart after a disc change: choose again, then the window's source path and index.
    fs::remove_all(drive_);
    fs::copy(dvdMedia().pal, drive_, fs::copy_options::recursive);
    open(1);
    x_->SetSourcePath(x_->SourcePath());
    x_->SetTitleIndex(0);
    EXPECT_FALSE(x_->Status().isEmpty());
    EXPECT_EQ(x_->ReadyState(), 1);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->StartRip();
    finish();
    EXPECT_EQ(percents_.back(), 100.0);
    EXPECT_EQ(readFile(ripped()), readFile(dvdMedia().pal / "VIDEO_TS" / "VTS_01_1.VOB"));
}

TEST_F(RippingControlTest, SourcePathAndTitleIndexNameTitleSets)
{
    open(2);  // the second title of title set 1
    x_->SetSourcePath(QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"));
    x_->SetTitleIndex(0);
    EXPECT_EQ(x_->chosenTitle(), 2);
    x_->SetTitleIndex(1);
    EXPECT_EQ(x_->chosenTitle(), 3);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_02_1.VOB"));
    for (const char* bad : {"", "D:\\VIDEO_TS\\VTS_1_1.VOB", "D:/VIDEO_TS/VTS_01_1.VOB"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(x_->SetSourcePath(QString::fromLatin1(bad)), RuntimeError);
    }
    EXPECT_THROW(x_->SetTitleIndex(5), RuntimeError);
    EXPECT_THROW(x_->SetSourcePath(QStringLiteral("D:\\VIDEO_TS\\VTS_07_1.VOB")), RuntimeError);
}

TEST_F(RippingControlTest, FailuresGiveAClearStatusAndNeverDone)
{
    // No disc, a damaged disc, an encrypted disc: told on opening and in the title selection.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* says;
    } discs[] = {
        {"no disc", [](const fs::path& d) { fs::remove_all(d / "VIDEO_TS"); }, "No DVD"},
        {"damaged VIDEO_TS.IFO",
         [](const fs::path& d) {
             fs::resize_file(d / "VIDEO_TS" / "VIDEO_TS.IFO", 100);
             fs::resize_file(d / "VIDEO_TS" / "VIDEO_TS.BUP", 100);
         },
         "damaged"},
        {"encrypted", [](const fs::path& d) { markScrambled(d / "VIDEO_TS" / "VTS_01_1.VOB"); }, "encrypted"},
    };
    for (const auto& c : discs) {
        SCOPED_TRACE(c.what);
        fs::remove_all(drive_);
        fs::copy(dvdMedia().ntsc, drive_, fs::copy_options::recursive);
        c.spoil(drive_);
        open(1);
        EXPECT_TRUE(x_->Status().contains(QString::fromLatin1(c.says))) << x_->Status().toStdString();
        EXPECT_EQ(shownMessage_, x_->Status());
        EXPECT_EQ(listed_, 0);
        EXPECT_TRUE(x_->SourcePath().isEmpty());
    }

    // A damaged title set: its title cannot be chosen, the others can.
    fs::remove_all(drive_);
    fs::copy(dvdMedia().ntsc, drive_, fs::copy_options::recursive);
    fs::resize_file(drive_ / "VIDEO_TS" / "VTS_02_0.IFO", 100);
    fs::resize_file(drive_ / "VIDEO_TS" / "VTS_02_0.BUP", 100);
    open(3);
    EXPECT_TRUE(x_->Status().contains(QStringLiteral("title set 2 is damaged (VTS_02_0.IFO"))) << x_->Status().toStdString();
    EXPECT_TRUE(x_->SourcePath().isEmpty());
    open(1);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_01_1.VOB"));

    // A rip file that cannot be written.
    std::ofstream(folder_ / "c" / "file") << "x";
    x_->SetRipFile(QStringLiteral("C:\\file\\temp.mpg"));
    x_->StartRip();
    finish();
    ASSERT_FALSE(percents_.empty());
    EXPECT_LT(percents_.back(), 100.0);
    EXPECT_EQ(std::count(percents_.begin(), percents_.end(), 100.0), 0);
    EXPECT_TRUE(statuses_.back().contains(QStringLiteral("Cannot write C:\\file\\temp.mpg")))
        << statuses_.back().toStdString();
    EXPECT_FALSE(x_->Status().contains(QStringLiteral("Done")));
    EXPECT_EQ(x_->ReadyState(), 1);  // the control can start again

    // Sectors that cannot be read.
    fs::resize_file(drive_ / "VIDEO_TS" / "VTS_01_1.VOB", 50 * 2048);
    percents_.clear();
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->StartRip();
    finish();
    ASSERT_FALSE(percents_.empty());
    EXPECT_LT(percents_.back(), 100.0);
    EXPECT_TRUE(statuses_.back().startsWith(QStringLiteral("Read error on the DVD in drive D:\\")))
        << statuses_.back().toStdString();
    EXPECT_FALSE(fs::exists(ripped()));
}

TEST_F(RippingControlTest, SettingsWindowsChangeWhatIsExtracted)
{
    setDrive('E', dvdMedia().pal);
    QStringList offered;
    auto chooseDrive = [&](bool pressDefault, const QString& root) {
        x_->setDialogHook([&, pressDefault, root](QDialog& d) {
            auto& dlg = dynamic_cast<DriveSettingsDialog&>(d);
            offered.clear();
            for (QComboBox* box : dlg.findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    offered << box->itemText(i);
            if (pressDefault)
                dlg.defaultButton()->click();
            else
                dlg.setRoot(root);
            dlg.okButton()->click();
            return dlg.result();
        });
        x_->ShowSettings();
    };
    chooseDrive(false, QStringLiteral("E:\\"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("D:\\"), QStringLiteral("E:\\")}));
    EXPECT_EQ(x_->driveRoot(), QStringLiteral("E:\\"));
    open(1);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("E:\\VIDEO_TS\\VTS_01_1.VOB"));
    chooseDrive(true, {});
    EXPECT_EQ(x_->driveRoot(), QStringLiteral("D:\\"));

    // The second window: only the second audio stream, from chapter 2 on.
    open(3);
    x_->setDialogHook([](QDialog& d) {
        auto& dlg = dynamic_cast<ExtraFeaturesDialog&>(d);
        EXPECT_EQ(dlg.audio()->count(), 3);  // all, stream 1, stream 2
        dlg.setFeatures({2, 2, 0});
        dlg.okButton()->click();
        return dlg.result();
    });
    x_->ShowExtraFeatures();
    EXPECT_EQ(x_->extraFeatures(), (ExtraFeatures{2, 2, 0}));
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->StartRip();
    finish();
    EXPECT_EQ(percents_.back(), 100.0);
    EXPECT_EQ(audioStreamIds(ripped()), (std::vector<std::string>{"0x81"}));
    EXPECT_NEAR(videoTimes(ripped()).duration, 4.2, 0.61);  // chapters 2 and 3: 2.4 s and 1.8 s

    x_->setDialogHook([](QDialog& d) {
        auto& dlg = dynamic_cast<ExtraFeaturesDialog&>(d);
        dlg.defaultButton()->click();
        dlg.okButton()->click();
        return dlg.result();
    });
    x_->ShowExtraFeatures();
    EXPECT_EQ(x_->extraFeatures(), ExtraFeatures{});
}

TEST_F(RippingControlTest, DiscReaderThatDiesOrHangsMakesTheOpenACancelledSelection)
{
    x_->setWorkBounds(std::chrono::milliseconds(1500), std::chrono::milliseconds(500));
    const struct {
        const char* what;
        const char* body;  // of the stand-in helper; empty: no helper there
        const char* says;
    } helpers[] = {
        {"dies", "read request\nkill -SEGV $$", "The DVD in drive D:\\ is damaged: reading it ended the disc reader (Segmentation fault)"},
        {"hangs", "read request\nexec sleep 600", "The DVD in drive D:\\ is damaged: reading it stopped answering"},
        {"reads without end", "read request\nexec setpriv --pdeathsig KILL tail -c 1 /dev/zero", "The DVD in drive D:\\ is damaged: reading it stopped answering"},
        {"answers nonsense", "read request\necho '{\"titles\": 3}'", "The DVD in drive D:\\ is damaged: the disc reader gave an answer"},
        {"exits at once", "exit 0", "The DVD in drive D:\\ is damaged: reading it ended the disc reader (no answer)"},
        {"missing", "", "Cannot read the DVD in drive D:\\: the disc reader"},
    };
    for (const auto& h : helpers) {
        SCOPED_TRACE(h.what);
        standInHelper(h.body);
        const auto t0 = std::chrono::steady_clock::now();
        open(1);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
        EXPECT_TRUE(x_->Status().startsWith(QString::fromLatin1(h.says))) << x_->Status().toStdString();
        EXPECT_EQ(shownMessage_, x_->Status());
        EXPECT_EQ(listed_, 0);
        EXPECT_TRUE(x_->SourcePath().isEmpty());
        EXPECT_EQ(x_->ReadyState(), 0);
        EXPECT_THROW(x_->LoadTitleInfo(), RuntimeError);
    }
    // The real helper reads the same disc again.
    x_->setHelperProgram({});
    open(3);
    EXPECT_EQ(x_->SourcePath(), QStringLiteral("D:\\VIDEO_TS\\VTS_02_1.VOB"));
}

TEST_F(RippingControlTest, ExtractionWhoseReaderIsKilledFails)
{
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    qint64 killed = 0;
    // The helper waits for the answer to its progress step while it is killed.
    x_->setWorkerProgressHook([&](double p) {
        if (p >= 10 && !killed) {
            killed = x_->extractionPid();
            ::kill(pid_t(killed), SIGKILL);
        }
    });
    x_->StartRip();
    finish();
    ASSERT_GT(killed, 0);
    expectFailedExtraction(QStringLiteral("The DVD in drive D:\\ is damaged: reading it ended the disc reader (Killed)"));
    EXPECT_GE(percents_.back(), 10.0);
    EXPECT_EQ(x_->extractionPid(), 0);
    EXPECT_FALSE(fs::exists(ripped()));  // no cut file under the name that step 2 reads

    // The next extraction runs as usual.
    x_->setWorkerProgressHook({});
    percents_.clear();
    x_->StartRip();
    finish();
    EXPECT_EQ(percents_.back(), 100.0);
    EXPECT_EQ(readFile(ripped()), readFile(drive_ / "VIDEO_TS" / "VTS_02_1.VOB"));

    // A helper that has gone before the answer to its progress is sent: the answer goes nowhere
    // and the program lives.
    fakeHelper("exec 0<&-\necho '{\"progress\": 7}'\nsleep 0.3", "rip");
    percents_.clear();
    failures_ = 0;
    x_->StartRip();
    finish();
    expectFailedExtraction(QStringLiteral("reading it ended the disc reader (no answer)"));
}

TEST_F(RippingControlTest, StopEndsAHelperThatDoesNotStopAndSilenceFailsOne)
{
    x_->setWorkBounds(std::chrono::milliseconds(1500), std::chrono::milliseconds(300));
    // A helper that reports once, then neither reads nor writes and ignores signals it may catch.
    fakeHelper("trap '' TERM INT\necho '{\"progress\": 5}'\nexec sleep 600", "rip");
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->StartRip();
    // Stop while it is stuck: StopRip returns at once, the helper is ended after the stop bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !percents_.empty(); }, 5000));
    const qint64 pid = x_->extractionPid();
    ASSERT_GT(pid, 0);
    x_->StopRip();
    EXPECT_TRUE(x_->running());
    finish();
    expectFailedExtraction(QStringLiteral("The DVD in drive D:\\ is damaged: reading it did not stop when asked"));
    EXPECT_EQ(percents_.back(), 5.0);
    EXPECT_NE(::kill(pid_t(pid), 0), 0);  // gone and reaped

    // Without a stop: the silence bound ends it.
    percents_.clear();
    failures_ = 0;
    x_->StartRip();
    finish();
    expectFailedExtraction(QStringLiteral("The DVD in drive D:\\ is damaged: reading it stopped answering"));

    // A start while a stuck extraction runs stops that one first, within the stop bound.
    percents_.clear();
    failures_ = 0;
    x_->StartRip();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !percents_.empty(); }, 5000));
    x_->StartRip();
    EXPECT_TRUE(x_->running());
    finish();
    EXPECT_EQ(failures_, 2);
}

TEST_F(RippingControlTest, DamagedDiscsFailClearlyWithinSecondsAndTheProgramLives)
{
    x_->setWorkBounds(std::chrono::milliseconds(3000), std::chrono::milliseconds(500));
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    for (const DamagedDisc& d : damagedDiscs()) {
        SCOPED_TRACE(d.name);
        setDrive('D', d.path);
        percents_.clear();
        failures_ = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // The title scan and the title information.
        open(d.title);
        if (x_->SourcePath().isEmpty()) {
            EXPECT_TRUE(x_->Status().contains(QStringLiteral("damaged"))) << x_->Status().toStdString();
            EXPECT_THROW(x_->LoadTitleInfo(), RuntimeError);
            EXPECT_THROW(x_->StartRip(), RuntimeError);
        } else {
            x_->LoadTitleInfo();
            EXPECT_GT(x_->TitleLength(), 0.0);
            // The extraction, from a start that leads it into the damage.
            x_->ResetRange();
            x_->SetStartTime(int32_t(d.startSeconds) + 1);
            x_->StartRip();
            finish();
            if (d.completes) {  // damage that costs nothing
                EXPECT_TRUE(x_->Status().contains(QStringLiteral("Done"))) << x_->Status().toStdString();
                fs::remove(ripped());
            } else {
                expectFailedExtraction(QStringLiteral("drive D:\\"));
                EXPECT_FALSE(fs::exists(ripped()));
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15));
    }
}

TEST_F(RippingControlTest, StopBeforeTheFirstVideoUnitExtractsNothingAndKeepsAnOlderFile)
{
    open(3);
    std::ofstream(ripped(), std::ios::binary) << "an older extraction";
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    std::promise<void> stopped;
    std::future<void> stoppedSeen = stopped.get_future();
    // The extraction waits at its first step, before any video is written, until Stop is pressed.
    x_->setWorkerProgressHook([&](double p) {
        if (p == 0.0)
            stoppedSeen.wait_for(std::chrono::seconds(10));
    });
    bool asked = false;
    QObject::connect(x_.get(), &RippingControl::Progress, [&](double) {
        if (!asked) {
            asked = true;
            x_->StopRip();
            stopped.set_value();
        }
    });
    x_->StartRip();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 10000));
    finish();
    expectFailedExtraction(QStringLiteral("Stopped before any of the title was extracted"));
    EXPECT_EQ(percents_, std::vector<double>({0.0, 0.0}));
    EXPECT_EQ(x_->Status().toStdString(), "Stopped before any of the title was extracted");
    EXPECT_EQ(readFile(ripped()), "an older extraction");
    EXPECT_FALSE(fs::exists(folder_ / "c" / "temp.mpg.part"));
}

TEST_F(RippingControlTest, StatusSaysTheLatestOutcome)
{
    // A source path on a drive without a disc, then one that works.
    fs::create_directories(folder_ / "empty");
    setDrive('E', folder_ / "empty");
    EXPECT_THROW(x_->SetSourcePath(QStringLiteral("E:\\VIDEO_TS\\VTS_01_1.VOB")), RuntimeError);
    EXPECT_TRUE(x_->Status().startsWith(QStringLiteral("No DVD in drive E:\\"))) << x_->Status().toStdString();
    x_->SetSourcePath(QStringLiteral("D:\\VIDEO_TS\\VTS_02_1.VOB"));
    EXPECT_EQ(x_->Status(), QStringLiteral("Title 3 chosen (%1, 3 chapters)").arg(formatLength(6.0)))
        << x_->Status().toStdString();

    // Title indexes that name no title set are refused, and said so; the chosen title stays.
    for (const int32_t index : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 99}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(x_->SetTitleIndex(index), RuntimeError);
        EXPECT_EQ(x_->Status(), QStringLiteral("Title index %1 names no title set of a DVD").arg(index))
            << x_->Status().toStdString();
        EXPECT_EQ(x_->chosenTitle(), 3);
    }
    EXPECT_THROW(x_->SetTitleIndex(4), RuntimeError);  // a title set the disc does not have
    EXPECT_EQ(x_->Status().toStdString(), "The DVD in drive D:\\ has no title in title set 5");
    x_->SetTitleIndex(0);
    EXPECT_EQ(x_->Status(), QStringLiteral("Title 1 chosen (%1, 2 chapters)").arg(formatLength(4.0)))
        << x_->Status().toStdString();
}

TEST_F(RippingControlTest, StatusTellsADiscReaderThatFailsOnTheDiscIdentity)
{
    x_->setWorkBounds(std::chrono::milliseconds(1500), std::chrono::milliseconds(500));
    open(1);
    const QString chosen = x_->Status();
    ASSERT_TRUE(chosen.startsWith(QStringLiteral("Title 1 chosen"))) << chosen.toStdString();
    const struct {
        const char* what;
        const char* body;  // of the stand-in for the identity work; empty: no helper there
        const char* says;  // the start of Status; empty: Status is empty
    } helpers[] = {
        {"dies", "kill -SEGV $$", "The DVD in drive D:\\ is damaged: reading it ended the disc reader (Segmentation fault)"},
        {"hangs", "exec sleep 600", "The DVD in drive D:\\ is damaged: reading it stopped answering"},
        {"exits at once", "exit 0", "The DVD in drive D:\\ is damaged: reading it ended the disc reader (no answer)"},
        {"answers nonsense", "echo '{\"identity\": 3}'", "The DVD in drive D:\\ is damaged: the disc reader gave an answer that makes no sense"},
        {"missing", "", "Cannot read the DVD in drive D:\\: the disc reader"},
        // Only another disc, or none, empties Status.
        {"finds no disc", "echo '{\"identity\": \"\"}'", ""},
        {"finds another disc", "echo '{\"identity\": \"0123\"}'", ""},
    };
    for (const auto& h : helpers) {
        SCOPED_TRACE(h.what);
        standInHelper(h.body, "identity");
        const QString status = x_->Status();
        if (*h.says)
            EXPECT_TRUE(status.startsWith(QString::fromLatin1(h.says))) << status.toStdString();
        else
            EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    }
    x_->setHelperProgram({});
    EXPECT_EQ(x_->Status().toStdString(), chosen.toStdString());
}

TEST_F(RippingControlTest, HelperRefusesATitleNumberThatIsNotWholeOrInRange)
{
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    for (const char* title : {"4294967297", "1.9", "1e10"}) {
        SCOPED_TRACE(title);
        // The request reaches the real helper with its title number replaced.
        fakeHelper(std::string("{ printf '%s\\n' \"$request\" | sed 's/\"title\":[0-9]*/\"title\":") + title +
                       "/'; exec cat; } | '" + x_->helperProgram().toStdString() + "'",
                   "rip");
        x_->setHelperProgram(QString::fromStdString((folder_ / "fake-helper").string()));
        percents_.clear();
        failures_ = 0;
        x_->StartRip();
        finish();
        expectFailedExtraction(QStringLiteral("Cannot extract: the disc reader refused the extraction request: its title ("));
        EXPECT_FALSE(fs::exists(ripped()));
        x_->setHelperProgram({});
    }
}

TEST_F(RippingControlTest, WaitForStopEndsAHelperThatKeepsWritingAfterTheStop)
{
    x_->setWorkBounds(std::chrono::milliseconds(1500), std::chrono::milliseconds(300));
    // A helper that reports once, then writes without end (its output to the control still
    // open) and never reads its answers: its writing keeps it from counting as silent.
    fakeHelper("echo '{\"progress\": 5}'\nexec 3>&1\nexec setpriv --pdeathsig KILL cat /dev/zero > /dev/null", "rip");
    open(3);
    x_->SetRipFile(QStringLiteral("C:\\temp.mpg"));
    x_->StartRip();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !percents_.empty(); }, 5000));
    const qint64 pid = x_->extractionPid();
    ASSERT_GT(pid, 0);
    const auto t0 = std::chrono::steady_clock::now();
    x_->waitForStop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_FALSE(x_->running());
    QCoreApplication::sendPostedEvents();
    expectFailedExtraction(QStringLiteral("The DVD in drive D:\\ is damaged: reading it did not stop when asked"));
    EXPECT_NE(::kill(pid_t(pid), 0), 0);  // gone and reaped
    x_->waitForStop();  // nothing runs: returns at once
}
