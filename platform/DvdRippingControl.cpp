/*
 * Controls DVD title extraction by running a separate disc helper process for each piece of work:
 * askHelper sends one JSON request and waits for one answer line, and that is how openDisc scans
 * the disc and identityAt reads its identity. The scan fills titles_, and SelectTitle,
 * SetSourcePath or SetTitleIndex then set title_, source_ and discIdentity_. StartRip copies these
 * into a RipRequest and starts worker_, which runs extract and answers each progress line until a
 * result arrives. finished sets the status, clears running_ under endMutex_ and posts the last
 * events. StopRip and waitForStop reach the worker through stopAsked_, endAsked_ and the wake_
 * pipe, and status_ is shared between the threads under statusMutex_.
 */
#include "DvdRippingControl.h"

#include "discwork/Protocol.h"
#include "platform/DiscHelper.h"
#include "platform/DriveMap.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <optional>

namespace vt {

namespace {

QString damagedText(const QString& root, const QString& why)
{
    return QStringLiteral("The DVD in drive %1 is damaged: %2").arg(root, why);
}

// Encrypted ignores `why`, UnwritableFile names the rip file instead of the drive, and any other
// failure kind falls to the generic text.
QString failureText(ripper::Failure failure, const QString& root, const QString& ripFile, const QString& why)
{
    using ripper::Failure;
    switch (failure) {
    case Failure::NoDisc:
        return QStringLiteral("No DVD in drive %1: %2").arg(root, why);
    case Failure::Encrypted:
        return QStringLiteral("The DVD in drive %1 is encrypted and cannot be extracted").arg(root);
    case Failure::DamagedIfo:
        return damagedText(root, why);
    case Failure::UnreadableSector:
        return QStringLiteral("Read error on the DVD in drive %1: %2").arg(root, why);
    case Failure::UnwritableFile:
        return QStringLiteral("Cannot write %1: %2").arg(ripFile, why);
    default:
        return QStringLiteral("Cannot extract: %1").arg(why);
    }
}

QString megabytes(uint64_t bytes)
{
    // Decimal megabytes with one decimal: 2,500,000 bytes gives "2.5 MB".
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

QString seconds(std::chrono::milliseconds bound)
{
    // Up to three significant digits: 20000 ms gives "20 s", 1500 ms gives "1.5 s".
    return QString::number(double(bound.count()) / 1000.0, 'g', 3) + QStringLiteral(" s");
}

// The answer of a helper to a request that it answers with one line.
struct HelperAnswer {
    std::optional<discwork::json> answer;
    // Set when the helper process could not be launched, so callers say "Cannot read" instead of
    // calling the disc damaged.
    bool notStarted = false;
    QString why;  // what went wrong, when there is no answer
};

const QString kNonsense = QStringLiteral("the disc reader gave an answer that makes no sense");

// Why a helper gave no answer, for the damaged-disc message.
QString silentOrDead(DiscHelper& helper, DiscHelper::Read r, std::chrono::milliseconds silence)
{
    // A silent helper is killed and reaped without waiting; a helper that ended by itself gets 500
    // ms to report how it ended.
    if (r == DiscHelper::Read::Silent) {
        helper.kill();
        helper.finish(std::chrono::milliseconds(0));
        return QStringLiteral("reading it stopped answering (nothing for %1), so it was ended").arg(seconds(silence));
    }
    const std::string ending = helper.finish(std::chrono::milliseconds(500));
    return QStringLiteral("reading it ended the disc reader (%1)")
        .arg(ending.empty() ? QStringLiteral("no answer") : QString::fromStdString(ending));
}

// Each call launches its own helper and may block the calling thread for up to `silence` while it
// waits for the one line.
HelperAnswer askHelper(const QString& program, const discwork::json& request, std::chrono::milliseconds silence)
{
    HelperAnswer a;
    DiscHelper helper(program.toStdString());
    if (!helper.started()) {
        a.notStarted = true;
        a.why = QStringLiteral("the disc reader %1 cannot be started (%2)")
                    .arg(program, QString::fromStdString(helper.startError()));
        return a;
    }
    std::string line;
    // A request that cannot be sent counts as an ended helper, so silentOrDead collects how it
    // ended.
    const DiscHelper::Read r = helper.send(request.dump()) ? helper.readLine(line, silence) : DiscHelper::Read::Ended;
    if (r == DiscHelper::Read::Line) {
        try {
            a.answer = discwork::json::parse(line);
            helper.finish(std::chrono::milliseconds(500));
            return a;
        } catch (const discwork::json::exception&) {
            helper.kill();
            helper.finish(std::chrono::milliseconds(0));
            a.why = kNonsense;
            return a;
        }
    }
    a.why = silentOrDead(helper, r, silence);
    return a;
}

}  // namespace

DvdRippingControl::DvdRippingControl(const DriveMap& drives, QObject* parent)
    : RippingControl(parent), drives_(drives)
{
    status_ = QStringLiteral("No disc opened");
    // The wake pipe is non-blocking and closed on exec; if it cannot be made, both ends stay -1,
    // and every later use checks for that.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

DvdRippingControl::~DvdRippingControl()
{
    // The extraction thread reads wake_[0], so it must be joined before the pipe is closed.
    waitForStop();  // the extraction thread ends before anything else goes
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

QString DvdRippingControl::helperProgram() const
{
    if (!helperProgram_.isEmpty())
        return helperProgram_;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vantoria-disc"));
}

void DvdRippingControl::setWorkBounds(std::chrono::milliseconds silence, std::chrono::milliseconds stop)
{
    silence_ = silence;
    stopBound_ = stop;
}

void DvdRippingControl::waitForStop()
{
    // With no thread to join, there is nothing to stop.
    if (!worker_.joinable())
        return;
    StopRip();
    bool ended = false;
    {
        std::unique_lock lock(endMutex_);
        // Waits at most stopBound_ for finished to clear running_; a thread that already ended
        // passes the predicate at once.
        ended = ended_.wait_for(lock, stopBound_, [this] { return !running_; });
    }
    if (!ended) {
        // The helper has not ended within the stop bound: the extraction thread ends it.
        endAsked_ = true;
        // Writes "e" to wake the extraction thread, which sees endAsked_ and kills the helper.
        if (wake_[1] >= 0)
            (void)!::write(wake_[1], "e", 1);
    }
    worker_.join();
}

std::string DvdRippingControl::identityAt(const QString& root, QString* failure) const
{
    // Runs a whole helper process per call, so every call costs a process start and up to silence_
    // of waiting.
    const HelperAnswer a = askHelper(helperProgram(), {{"work", "identity"}, {"source", drives_.toHost(root).toStdString()}},
                                     silence_);
    // An answer without a string "identity" counts as nonsense rather than as a missing disc.
    if (a.answer && a.answer->contains("identity") && (*a.answer)["identity"].is_string())
        return (*a.answer)["identity"].get<std::string>();
    if (failure) {
        *failure = a.notStarted ? QStringLiteral("Cannot read the DVD in drive %1: %2").arg(root, a.why)
                                : damagedText(root, a.answer ? kNonsense : a.why);
    }
    return {};
}

int DvdRippingControl::runDialog(QDialog& dlg)
{
    return dialogHook_ ? dialogHook_(dlg) : dlg.exec();
}

void DvdRippingControl::setStatus(const QString& s)
{
    // The extraction thread also sets the status, so every access goes through statusMutex_.
    std::lock_guard lock(statusMutex_);
    status_ = s;
}

QString DvdRippingControl::driveRoot() const
{
    return settingsRoot_.isEmpty() ? drives_.firstOpticalRoot() : settingsRoot_;
}

bool DvdRippingControl::running() const
{
    return running_;
}

void DvdRippingControl::waitForFinished()
{
    // Unlike waitForStop, asks nothing to stop and so may block for the whole extraction.
    if (worker_.joinable())
        worker_.join();
}

void DvdRippingControl::openDisc(const QString& root)
{
    // The state is cleared before anything can fail, so a failed open leaves no disc open and no
    // titles.
    discOpen_ = false;
    openIdentity_.clear();
    discNote_.clear();
    titles_.clear();
    if (root.isEmpty()) {
        setStatus(QStringLiteral("No DVD drive was found. Choose one in the DVD settings."));
        throw RuntimeError(kErrPathNotFound, "no DVD drive");
    }
    const HelperAnswer a =
        askHelper(helperProgram(), {{"work", "scan"}, {"source", drives_.toHost(root).toStdString()}}, silence_);
    discwork::Scan scan;
    // Starts as the helper's own failure, which is empty whenever an answer arrived.
    QString problem = a.why;
    if (a.answer) {
        try {
            scan = discwork::scanFromJson(*a.answer);
        } catch (const discwork::json::exception&) {
            problem = kNonsense;
        }
    }
    // Each failure puts its text in Status before throwing, because InitSource swallows the
    // exception.
    if (!a.answer || !problem.isEmpty()) {
        setStatus(a.notStarted ? QStringLiteral("Cannot read the DVD in drive %1: %2").arg(root, problem)
                               : damagedText(root, problem));
        throw RuntimeError(kErrPathNotFound, problem.toStdString());
    }
    // The helper answered but reports a disc failure, so the status names the kind of failure.
    if (scan.failure) {
        setStatus(failureText(*scan.failure, root, ripFile_, QString::fromStdString(scan.message)));
        throw RuntimeError(kErrPathNotFound, scan.message);
    }
    discOpen_ = true;
    openIdentity_ = scan.identity;
    titles_ = std::move(scan.titles);
}

void DvdRippingControl::InitSource()
{
    // A disc that cannot be read is told in Status and in the title selection.
    const QString root = driveRoot();
    try {
        openDisc(root);
    } catch (const RuntimeError&) {
        return;
    }
    discNote_.clear();
    // Only the first damaged title set is noted; the note is appended to every later status about
    // this disc, for example "; title set 3 is damaged (...)".
    for (const ripper::TitleInfo& t : titles_) {
        if (t.damaged) {
            const QString what = t.damage.empty() ? QStringLiteral("its IFO is missing or unreadable")
                                                  : QString::fromStdString(t.damage);
            discNote_ = QStringLiteral("; title set %1 is damaged (%2)").arg(t.titleSet).arg(what);
            break;
        }
    }
    setStatus(QStringLiteral("DVD in drive %1: %2 titles").arg(root).arg(titles_.size()) + discNote_);
}

void DvdRippingControl::SelectTitle()
{
    // The status is passed as the message only when no disc is open, to tell why the list is
    // empty.
    TitleSelectDialog dlg(titles_, discOpen_ ? QString() : Status());
    // The earlier choice is preselected only on the same disc, judged by the identity read when
    // the title was chosen.
    if (title_ > 0 && discOpen_ && openIdentity_ == discIdentity_)
        dlg.chooseTitle(title_);
    const bool chosen = runDialog(dlg) == QDialog::Accepted && dlg.chosenTitle() > 0 && discOpen_;
    if (!chosen) {
        // Cancelling, or having no open disc, clears the whole choice, so StartRip refuses to run.
        source_.reset();
        title_ = 0;
        discIdentity_.clear();
        // With no disc open, the status that says why is kept.
        if (discOpen_)
            setStatus(QStringLiteral("No title chosen") + discNote_);
        return;
    }
    // Assumes title number n sits at titles_[n - 1]; tellChosen and LoadTitleInfo index the same
    // way.
    const ripper::TitleInfo& t = titles_[dlg.chosenTitle() - 1];
    title_ = t.number;
    source_ = DvdTitleRef{driveRoot(), t.titleSet};
    discIdentity_ = openIdentity_;
    tellChosen();
}

void DvdRippingControl::tellChosen()
{
    const ripper::TitleInfo& t = titles_[title_ - 1];
    setStatus(QStringLiteral("Title %1 chosen (%2, %3 chapters)").arg(t.number).arg(formatLength(t.seconds)).arg(t.chapters));
}

QString DvdRippingControl::SourcePath() const
{
    return source_ ? source_->path() : QString();
}

void DvdRippingControl::SetRipFile(const QString& path)
{
    ripFile_ = path;
}

void DvdRippingControl::SetConfigMode(int32_t) {}
void DvdRippingControl::SetAspect(int32_t) {}
void DvdRippingControl::SetConfigFlag(int32_t) {}
void DvdRippingControl::SetConfigValue1(int32_t) {}
void DvdRippingControl::SetConfigValue2(int32_t) {}

void DvdRippingControl::ResetRange()
{
    startSeconds_ = 0;
    frameCount_ = 0;
}

void DvdRippingControl::LoadTitleInfo()
{
    // Guards the same indexing as SelectTitle, since title_ may also come from SetSourcePath or
    // SetTitleIndex.
    if (title_ < 1 || title_ > int(titles_.size()))
        throw RuntimeError(kErrInvalidProcedureCall, "no title chosen");
    titleLength_ = titles_[title_ - 1].seconds;
}

double DvdRippingControl::TitleLength() const
{
    return titleLength_;
}

void DvdRippingControl::SetStartTime(int32_t seconds)
{
    if (seconds < 0)
        throw RuntimeError(kErrInvalidPropertyValue, "negative start time");
    startSeconds_ = seconds;
}

void DvdRippingControl::SetFrameCount(int32_t frames)
{
    if (frames < 0)
        throw RuntimeError(kErrInvalidPropertyValue, "negative frame count");
    frameCount_ = frames;
}

void DvdRippingControl::chooseInTitleSet(const DvdTitleRef& ref)
{
    // The current title stays chosen when it already lies in the requested title set.
    if (title_ >= 1 && title_ <= int(titles_.size()) && titles_[title_ - 1].titleSet == ref.titleSet)
        return;
    // Otherwise the set's first title in scan order is taken.
    for (const ripper::TitleInfo& t : titles_) {
        if (t.titleSet == ref.titleSet) {
            title_ = t.number;
            return;
        }
    }
    // On failure title_ is left as it was; SetSourcePath has already set it to 0 after a reopen.
    setStatus(QStringLiteral("The DVD in drive %1 has no title in title set %2").arg(ref.root).arg(ref.titleSet));
    throw RuntimeError(kErrInvalidPropertyValue, "the disc has no title in that title set");
}

void DvdRippingControl::SetSourcePath(const QString& path)
{
    const std::optional<DvdTitleRef> ref = DvdTitleRef::fromPath(path);
    if (!ref)
        throw RuntimeError(kErrInvalidPropertyValue, "not a DVD title path");
    // The disc is rescanned when none is open, nothing is chosen, the drive differs, or a
    // different disc now sits in the drive; because of short-circuit evaluation, the identity
    // helper runs only when the other three tests pass.
    if (!discOpen_ || !source_ || ref->root != source_->root || openIdentity_ != identityAt(ref->root)) {
        openDisc(ref->root);
        // After a rescan the old title number may name another disc's title, so chooseInTitleSet
        // picks the set's first title.
        title_ = 0;
    }
    chooseInTitleSet(*ref);
    discIdentity_ = openIdentity_;
    source_ = ref;
    tellChosen();
}

void DvdRippingControl::SetTitleIndex(int32_t index)
{
    if (!discOpen_)
        throw RuntimeError(kErrInvalidProcedureCall, "no disc open");
    // Without a chosen title, the index is resolved against the drive root with title set 0.
    const DvdTitleRef from = source_ ? *source_ : DvdTitleRef{driveRoot(), 0};
    const std::optional<DvdTitleRef> ref = from.withTitleIndex(index);
    if (!ref) {
        setStatus(QStringLiteral("Title index %1 names no title set of a DVD").arg(index));
        throw RuntimeError(kErrInvalidPropertyValue, "title index out of range");
    }
    chooseInTitleSet(*ref);
    source_ = ref;
    tellChosen();
}

void DvdRippingControl::StartRip()
{
    if (title_ < 1 || !source_) {
        setStatus(QStringLiteral("No title chosen"));
        throw RuntimeError(kErrInvalidProcedureCall, "no title chosen");
    }
    if (ripFile_.isEmpty()) {
        setStatus(QStringLiteral("No file to extract to"));
        throw RuntimeError(kErrInvalidProcedureCall, "no rip file");
    }
    // Any earlier extraction thread is joined here; assigning a new thread to a joinable
    // std::thread would terminate the program.
    waitForStop();  // an earlier extraction ends within the stop bound

    ripper::RipRequest request;
    request.source = drives_.toHost(source_->root).toStdString();
    request.title = title_;
    // The menus count second 1 as the start: 1 and 0 both give 0, and 90 gives 89.
    request.range.startSeconds = std::max(0, startSeconds_ - 1);
    // Each 30 frames count as one second: 300 frames give 10.0 s.
    request.range.lengthSeconds = frameCount_ / 30.0;
    request.range.firstChapter = features_.firstChapter;
    request.range.lastChapter = features_.lastChapter;
    request.audioStream = features_.audioStream;
    request.output = drives_.toHost(ripFile_, true).toStdString();

    const int title = title_;
    setStatus(QStringLiteral("Extracting title %1...").arg(title));
    // Drains bytes left by an earlier StopRip or waitForStop, which would otherwise wake the new
    // thread at once; the non-blocking read ends the loop once the pipe is empty.
    if (wake_[0] >= 0) {
        char drain[64];
        while (::read(wake_[0], drain, sizeof drain) > 0) {
        }
    }
    // The flags are reset and running_ set before the thread starts, so StopRip and ReadyState see
    // the new extraction immediately.
    stopAsked_ = false;
    endAsked_ = false;
    running_ = true;
    // The request, root, rip file and title are copied into the thread, so later setter calls
    // cannot change an extraction already under way.
    worker_ = std::thread([this, request = std::move(request), root = source_->root, ripFile = ripFile_, title] {
        extract(request, root, ripFile, title);
    });
}

// Runs on the extraction thread: starts the helper, passes its progress on and answers it,
// and turns a helper that dies or goes silent into a failed extraction.
void DvdRippingControl::extract(const ripper::RipRequest& request, const QString& root, const QString& ripFile,
                                int title)
{
    ripper::RipResult result;
    // The result stays Failed unless the helper's final line replaces it.
    result.outcome = ripper::RipOutcome::Failed;
    std::optional<QString> trouble;  // the helper's own failure, told as it is
    DiscHelper helper(helperProgram().toStdString());
    if (!helper.started()) {
        trouble = QStringLiteral("Cannot extract: the disc reader %1 cannot be started (%2)")
                      .arg(helperProgram(), QString::fromStdString(helper.startError()));
    } else {
        extractionPid_ = helper.pid();
        bool stopSent = false;
        bool answered = false;
        // A sent request starts the loop as if woken; a failed send skips the loop and goes on as
        // an ended helper.
        DiscHelper::Read r = helper.send(discwork::toJson(request).dump()) ? DiscHelper::Read::Woken
                                                                           : DiscHelper::Read::Ended;
        std::string line;
        while (r != DiscHelper::Read::Ended) {
            // Once "stop" is sent, the helper gets only stopBound_ to go quiet, instead of
            // silence_.
            r = helper.readLine(line, stopSent ? stopBound_ : silence_, wake_[0]);
            if (r == DiscHelper::Read::Woken) {
                if (endAsked_) {
                    helper.kill();
                    trouble = damagedText(root, QStringLiteral("reading it did not stop when asked, so it was ended"));
                    break;
                }
                // "stop" is sent once, and only after a wake caused by StopRip.
                if (stopAsked_ && !stopSent)
                    stopSent = helper.send("stop");
                continue;
            }
            if (r == DiscHelper::Read::Silent && stopSent) {
                helper.kill();
                trouble = damagedText(root, QStringLiteral("reading it did not stop when asked, so it was ended"));
                break;
            }
            // Silence before any stop request, or an ended helper, leaves the loop with no result.
            if (r != DiscHelper::Read::Line)
                break;
            try {
                const discwork::json j = discwork::json::parse(line);
                if (j.contains("progress")) {
                    const double percent = j.at("progress").get<double>();
                    result.percent = percent;
                    setStatus(QStringLiteral("Extracting title %1: %2%").arg(title).arg(int(percent)));
                    // Progress is emitted on the control's own thread through the event queue,
                    // never from this thread.
                    QMetaObject::invokeMethod(this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
                    if (workerHook_)
                        workerHook_(percent);
                    // Every progress line is answered; once a stop is asked, the answer is "stop"
                    // and the stop bound applies from then on.
                    if (stopAsked_)
                        stopSent = true;
                    helper.send(stopAsked_ ? "stop" : "go");
                    continue;
                }
                // Any line without "progress" is taken as the final result.
                result = discwork::ripResultFromJson(j);
                answered = true;
            } catch (const discwork::json::exception&) {
                helper.kill();
                trouble = damagedText(root, kNonsense);
            }
            break;
        }
        // With no result and no other failure, a silent helper is killed here, or an ended one
        // reports how it ended.
        if (!answered && !trouble)
            trouble = damagedText(root, silentOrDead(helper, r, silence_));
        helper.finish(std::chrono::milliseconds(500));
        extractionPid_ = 0;
    }
    // Any helper failure overrides the result as a DamagedIfo failure and keeps its own status
    // text.
    if (trouble) {
        setStatus(*trouble);
        result.outcome = ripper::RipOutcome::Failed;
        result.failure = ripper::Failure::DamagedIfo;
    }
    finished(result, root, ripFile, title, trouble.has_value());
}

// Runs on the extraction thread: the status first, then the last event; the extraction counts
// as ended before that event arrives.
void DvdRippingControl::finished(const ripper::RipResult& r, const QString& root, const QString& ripFile,
                                 int title, bool statusSet)
{
    // Completed runs, and stopped runs that wrote bytes, end at exactly 100; failures end below
    // 100, so a failure at 100% reports 99.
    double last = 100.0;
    bool failed = false;
    switch (r.outcome) {
    case ripper::RipOutcome::Completed:
        setStatus(QStringLiteral("Done. Title %1 extracted to %2 (%3)").arg(title).arg(ripFile, megabytes(r.bytesWritten)));
        break;
    case ripper::RipOutcome::Stopped:
        if (r.bytesWritten == 0) {
            // Stopped before the first video unit: nothing was extracted and no rip file was
            // written, so that an older file of that name is not taken for this title.
            setStatus(QStringLiteral("Stopped before any of the title was extracted"));
            // Counts as a failure, so ExtractionFailed follows the last Progress.
            failed = true;
            last = std::min(r.percent, 99.0);
            break;
        }
        setStatus(QStringLiteral("Done. Stopped early: %1% of title %2 extracted to %3 (%4)")
                      .arg(int(r.percent)).arg(title).arg(ripFile, megabytes(r.bytesWritten)));
        break;
    case ripper::RipOutcome::Failed:
        // A status already set by extract is not overwritten.
        if (!statusSet)
            setStatus(failureText(r.failure.value_or(ripper::Failure::DamagedIfo), root, ripFile,
                                  QString::fromStdString(r.message)));
        failed = true;
        last = std::min(r.percent, 99.0);
        break;
    }
    {
        // running_ changes under endMutex_, so waitForStop cannot miss the notification between
        // checking the flag and waiting.
        std::lock_guard lock(endMutex_);
        running_ = false;
    }
    ended_.notify_all();
    // Posted after running_ is cleared, so running() is already false when the last events arrive.
    QMetaObject::invokeMethod(
        this,
        [this, last, failed] {
            emit Progress(last);
            if (failed)
                emit ExtractionFailed();
        },
        Qt::QueuedConnection);
}

void DvdRippingControl::StopRip()
{
    // Does nothing when no extraction runs, so a stale stop cannot be carried into the next
    // StartRip.
    if (!running_)
        return;
    stopAsked_ = true;
    // One byte is enough to wake readLine; the flag carries the meaning.
    if (wake_[1] >= 0)
        (void)!::write(wake_[1], "s", 1);
}

QString DvdRippingControl::Status() const
{
    // After a disc change the status is empty: the title was chosen on another disc, or the
    // drive holds none. A disc whose identity cannot be read because its reader failed is told.
    if (!running_ && !discIdentity_.empty() && source_) {
        QString failure;
        const std::string identity = identityAt(source_->root, &failure);
        if (!failure.isEmpty())
            return failure;
        if (identity != discIdentity_)
            return {};
    }
    std::lock_guard lock(statusMutex_);
    return status_;
}

int DvdRippingControl::ReadyState() const
{
    // 1 only when a title is chosen and no extraction runs.
    return (title_ > 0 && !running_) ? 1 : 0;
}

void DvdRippingControl::ShowSettings()
{
    QStringList roots;
    // Only optical drives are offered.
    for (const DriveEntry& e : drives_.drives()) {
        if (e.type == drive::kOptical)
            roots << e.root;
    }
    DriveSettingsDialog dlg(roots, driveRoot(), drives_.firstOpticalRoot());
    // An empty result, as with no drives, keeps the setting; choosing the first optical drive
    // stores empty, so driveRoot follows the drive map from then on.
    if (runDialog(dlg) == QDialog::Accepted && !dlg.root().isEmpty())
        settingsRoot_ = dlg.root() == drives_.firstOpticalRoot() ? QString() : dlg.root();
}

void DvdRippingControl::ShowExtraFeatures()
{
    // With no valid title chosen, 0 streams are passed and the dialog offers eight.
    const int streams = (title_ >= 1 && title_ <= int(titles_.size())) ? titles_[title_ - 1].audioStreams : 0;
    ExtraFeaturesDialog dlg(features_, streams);
    // Rejecting the window keeps the earlier features.
    if (runDialog(dlg) == QDialog::Accepted)
        features_ = dlg.features();
}

}  // namespace vt
