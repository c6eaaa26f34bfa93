#include "DvdRippingControl.h"

#include "platform/DriveMap.h"
#include "platform/RuntimeError.h"
#include "ripper/DvdDisc.h"
#include "ripper/DvdError.h"
#include "ripper/Extraction.h"

#include <QMetaObject>
#include <QRegularExpression>

#include <cmath>

namespace vt {

namespace {

QString failureText(ripper::Failure failure, const QString& root, const QString& ripFile, const QString& why)
{
    using ripper::Failure;
    switch (failure) {
    case Failure::NoDisc:
        return QStringLiteral("No DVD in drive %1: %2").arg(root, why);
    case Failure::Encrypted:
        return QStringLiteral("The DVD in drive %1 is encrypted and cannot be extracted").arg(root);
    case Failure::DamagedIfo:
        return QStringLiteral("The DVD in drive %1 is damaged: %2").arg(root, why);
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
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

}  // namespace

DvdRippingControl::DvdRippingControl(const DriveMap& drives, QObject* parent)
    : RippingControl(parent), drives_(drives), worker_(std::make_unique<ripper::RipWorker>())
{
    status_ = QStringLiteral("No disc opened");
}

DvdRippingControl::~DvdRippingControl()
{
    worker_->stop();
    worker_.reset();  // joins the extraction thread before anything else goes
}

int DvdRippingControl::runDialog(QDialog& dlg)
{
    return dialogHook_ ? dialogHook_(dlg) : dlg.exec();
}

void DvdRippingControl::setStatus(const QString& s)
{
    std::lock_guard lock(statusMutex_);
    status_ = s;
}

QString DvdRippingControl::driveRoot() const
{
    return settingsRoot_.isEmpty() ? drives_.firstOpticalRoot() : settingsRoot_;
}

bool DvdRippingControl::running() const
{
    return worker_->running();
}

void DvdRippingControl::waitForFinished()
{
    worker_->join();
}

void DvdRippingControl::openDisc(const QString& root)
{
    disc_.reset();
    discNote_.clear();
    titles_.clear();
    if (root.isEmpty()) {
        setStatus(QStringLiteral("No DVD drive was found. Choose one in the DVD settings."));
        throw RuntimeError(kErrPathNotFound, "no DVD drive");
    }
    try {
        disc_ = std::make_unique<ripper::DvdDisc>(drives_.toHost(root).toStdString());
        titles_ = disc_->titles();
    } catch (const ripper::DvdError& e) {
        setStatus(failureText(e.failure(), root, ripFile_, QString::fromStdString(e.what())));
        throw RuntimeError(kErrPathNotFound, e.what());
    }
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
    for (const ripper::TitleInfo& t : titles_) {
        if (t.damaged) {
            discNote_ = QStringLiteral("; title set %1 is damaged (its IFO is missing or unreadable)").arg(t.titleSet);
            break;
        }
    }
    setStatus(QStringLiteral("DVD in drive %1: %2 titles").arg(root).arg(titles_.size()) + discNote_);
}

void DvdRippingControl::SelectTitle()
{
    TitleSelectDialog dlg(titles_, disc_ ? QString() : Status());
    if (title_ > 0 && disc_ && disc_->identity() == discIdentity_)
        dlg.chooseTitle(title_);
    const bool chosen = runDialog(dlg) == QDialog::Accepted && dlg.chosenTitle() > 0 && disc_;
    if (!chosen) {
        sourcePath_.clear();
        title_ = 0;
        discIdentity_.clear();
        if (disc_)
            setStatus(QStringLiteral("No title chosen") + discNote_);
        return;
    }
    const ripper::TitleInfo& t = titles_[dlg.chosenTitle() - 1];
    title_ = t.number;
    sourceRoot_ = driveRoot();
    discIdentity_ = disc_->identity();
    sourcePath_ = sourceRoot_ + QStringLiteral("VIDEO_TS\\VTS_%1_1.VOB").arg(t.titleSet, 2, 10, QLatin1Char('0'));
    setStatus(QStringLiteral("Title %1 chosen (%2, %3 chapters)").arg(t.number).arg(formatLength(t.seconds)).arg(t.chapters));
}

QString DvdRippingControl::SourcePath() const
{
    return sourcePath_;
}

void DvdRippingControl::SetRipFile(const QString& path)
{
    ripFile_ = path;
}

void DvdRippingControl::SetConfigMode(int32_t v) { configMode_ = v; }
void DvdRippingControl::SetAspect(int32_t v) { aspect_ = v; }
void DvdRippingControl::SetConfigFlag(int32_t v) { configFlag_ = v; }
void DvdRippingControl::SetConfigValue1(int32_t v) { configValue1_ = v; }
void DvdRippingControl::SetConfigValue2(int32_t v) { configValue2_ = v; }

void DvdRippingControl::ResetRange()
{
    startSeconds_ = 0;
    frameCount_ = 0;
}

void DvdRippingControl::LoadTitleInfo()
{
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

void DvdRippingControl::chooseInTitleSet(int titleSet)
{
    if (title_ >= 1 && title_ <= int(titles_.size()) && titles_[title_ - 1].titleSet == titleSet)
        return;
    for (const ripper::TitleInfo& t : titles_) {
        if (t.titleSet == titleSet) {
            title_ = t.number;
            return;
        }
    }
    throw RuntimeError(kErrInvalidPropertyValue, "the disc has no title in that title set");
}

void DvdRippingControl::SetSourcePath(const QString& path)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]:\\\\)VIDEO_TS\\\\VTS_(\\d\\d)_1\\.VOB$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(path);
    if (!m.hasMatch())
        throw RuntimeError(kErrInvalidPropertyValue, "not a DVD title path");
    const QString root = m.captured(1).toUpper();
    if (!disc_ || root != sourceRoot_ || disc_->identity() != ripper::DvdDisc::identityOf(drives_.toHost(root).toStdString())) {
        openDisc(root);
        title_ = 0;
    }
    sourceRoot_ = root;
    chooseInTitleSet(m.captured(2).toInt());
    discIdentity_ = disc_->identity();
    sourcePath_ = path;
}

void DvdRippingControl::SetTitleIndex(int32_t index)
{
    if (!disc_)
        throw RuntimeError(kErrInvalidProcedureCall, "no disc open");
    chooseInTitleSet(index + 1);
    sourcePath_ = sourceRoot_ + QStringLiteral("VIDEO_TS\\VTS_%1_1.VOB").arg(index + 1, 2, 10, QLatin1Char('0'));
}

void DvdRippingControl::StartRip()
{
    if (title_ < 1 || sourceRoot_.isEmpty()) {
        setStatus(QStringLiteral("No title chosen"));
        throw RuntimeError(kErrInvalidProcedureCall, "no title chosen");
    }
    if (ripFile_.isEmpty()) {
        setStatus(QStringLiteral("No file to extract to"));
        throw RuntimeError(kErrInvalidProcedureCall, "no rip file");
    }
    worker_->stop();
    worker_->join();

    ripper::RipRequest request;
    request.source = drives_.toHost(sourceRoot_).toStdString();
    request.title = title_;
    request.range.startSeconds = std::max(0, startSeconds_ - 1);
    request.range.lengthSeconds = frameCount_ / 30.0;
    request.range.firstChapter = features_.firstChapter;
    request.range.lastChapter = features_.lastChapter;
    request.audioStream = features_.audioStream;
    request.output = drives_.toHost(ripFile_, true).toStdString();

    const int title = title_;
    const QString ripFile = ripFile_;
    const QString root = sourceRoot_;
    setStatus(QStringLiteral("Extracting title %1...").arg(title));
    worker_->start(
        std::move(request),
        [this, title](double percent) {
            setStatus(QStringLiteral("Extracting title %1: %2%").arg(title).arg(int(percent)));
            QMetaObject::invokeMethod(this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
            if (workerHook_)
                workerHook_(percent);
        },
        [this, root, ripFile, title](const ripper::RipResult& r) { finished(r, root, ripFile, title); });
}

// Runs on the extraction thread: the status first, then the last event.
void DvdRippingControl::finished(const ripper::RipResult& r, const QString& root, const QString& ripFile,
                                 int title)
{
    double last = 100.0;
    switch (r.outcome) {
    case ripper::RipOutcome::Completed:
        setStatus(QStringLiteral("Done. Title %1 extracted to %2 (%3)").arg(title).arg(ripFile, megabytes(r.bytesWritten)));
        break;
    case ripper::RipOutcome::Stopped:
        setStatus(QStringLiteral("Done. Stopped early: %1% of title %2 extracted to %3 (%4)")
                      .arg(int(r.percent)).arg(title).arg(ripFile, megabytes(r.bytesWritten)));
        break;
    case ripper::RipOutcome::Failed:
        setStatus(failureText(*r.failure, root, ripFile, QString::fromStdString(r.message)));
        last = std::min(r.percent, 99.0);
        break;
    }
    QMetaObject::invokeMethod(this, [this, last] { emit Progress(last); }, Qt::QueuedConnection);
}

void DvdRippingControl::StopRip()
{
    worker_->stop();
}

QString DvdRippingControl::Status() const
{
    // After a disc change the status is empty: the title was chosen on another disc.
    if (!worker_->running() && !discIdentity_.empty() &&
        ripper::DvdDisc::identityOf(drives_.toHost(sourceRoot_).toStdString()) != discIdentity_)
        return {};
    std::lock_guard lock(statusMutex_);
    return status_;
}

int DvdRippingControl::ReadyState() const
{
    return (title_ > 0 && !worker_->running()) ? 1 : 0;
}

void DvdRippingControl::ShowSettings()
{
    QStringList roots;
    for (const DriveEntry& e : drives_.drives()) {
        if (e.type == 5)
            roots << e.root;
    }
    DriveSettingsDialog dlg(roots, driveRoot(), drives_.firstOpticalRoot());
    if (runDialog(dlg) == QDialog::Accepted && !dlg.root().isEmpty())
        settingsRoot_ = dlg.root() == drives_.firstOpticalRoot() ? QString() : dlg.root();
}

void DvdRippingControl::ShowExtraFeatures()
{
    const int streams = (title_ >= 1 && title_ <= int(titles_.size())) ? titles_[title_ - 1].audioStreams : 0;
    ExtraFeaturesDialog dlg(features_, streams);
    if (runDialog(dlg) == QDialog::Accepted)
        features_ = dlg.features();
}

}  // namespace vt
