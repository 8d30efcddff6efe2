#include "services/FileServices.h"

#include "safefile/FinalPath.h"
#include "safefile/RegularFile.h"
#include "safefile/SafeSave.h"
#include "session/DeviceSession.h"
#include "session/SessionModels.h"

#include "ServicesLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace orbanex {

namespace {

QString failure(const QString &what, const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot %1 the file \"%2\": %3").arg(what, QDir::toNativeSeparators(path), cause);
}

} // namespace

QString fileTooLongText(const QString &path)
{
    return QStringLiteral(
               "File too long: \"%1\" has more than %2 bytes, the most the unit takes. Choose a smaller file.")
        .arg(QDir::toNativeSeparators(path))
        .arg(kFileBufferBytes);
}

namespace {

QString reportFilter()
{
    return dialogFilter("(*.txt)|*.txt|(*.*)|*.*|");
}

// The unit's texts are C strings on its side: a NUL ends them. Past it, nothing the unit
// meant reaches a dialog, and no NUL can cut a name short in the platform's own dialog.
QString textBeforeNul(QByteArrayView text)
{
    const auto end = std::find(text.begin(), text.end(), '\0');
    return QString::fromLatin1(text.first(end - text.begin()));
}

} // namespace

QString outsideFolderText(const QString &path, const QString &folder)
{
    if (QFileInfo(path).isSymLink()) {
        const QString target = safefile::finalPath(path);
        return QStringLiteral("Nothing was written: \"%1\" is a link to \"%2\", outside the folder \"%3\" the dialog "
                              "showed.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), QDir::toNativeSeparators(folder));
    }
    return QStringLiteral("Nothing was written: \"%1\" is outside the folder \"%2\" the dialog showed.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder));
}

QString plainFileName(QByteArrayView proposed)
{
    QString name = QString::fromLatin1(proposed);
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = u'_';
    }
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    // A file dialog reads quotes as the bounds of a name and goes by what is
    // inside them: "~root" would name the folder /root.
    name.remove(u'"');
    // A file dialog reads a leading '~' as a home folder.
    while (name.startsWith(u'~'))
        name.remove(0, 1);
    if (name == u"." || name == u"..")
        return {};
    // Offered only as long as the file system takes it, so it does not fail after Save.
    return safefile::fittingFileName(name);
}

namespace {

// A description that already ends in its patterns, "Logs (*.fu1)", loses them: the
// dialog's form appends the patterns itself.
QString withoutPatternList(const QString &description)
{
    static const QRegularExpression trailingPatterns(QStringLiteral(R"(\s*\([^()]*[*?][^()]*\)$)"));
    return QString(description).remove(trailingPatterns);
}

} // namespace

QString dialogFilter(QByteArrayView unitFilter)
{
    const QStringList parts = textBeforeNul(unitFilter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        if (patterns.isEmpty())
            continue;
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        const QString description = withoutPatternList(parts[i].trimmed());
        const QString patternList = QStringLiteral("(%1)").arg(patterns.join(u' '));
        filters << (description.isEmpty() ? patternList : description + u' ' + patternList);
    }
    return filters.join(QStringLiteral(";;"));
}

FetchedFile readFileForUnit(const QString &path)
{
    FetchedFile fetched;
    QFile file;
    if (const QString refusal = safefile::openRegularFile(file, path); !refusal.isEmpty()) {
        fetched.message = failure(QStringLiteral("open"), path, refusal);
        return fetched;
    }
    const auto tooLong = [&fetched, &path] {
        fetched.outcome = FetchedFile::TooLong;
        fetched.message = fileTooLongText(path);
        return fetched;
    };
    // A file that says it is longer than the buffer is refused unread.
    if (file.size() > kFileBufferBytes)
        return tooLong();
    // One byte more than fits tells a file that is too long. The read asks for the size
    // the file system reports and one byte more, so a short file takes no buffer-sized
    // allocation; where that byte came too, the file reported less than it holds and
    // the rest is read up to the same limit.
    const qint64 asked = file.size() + 1;
    QByteArray contents = file.read(asked);
    if (contents.size() == asked && asked <= kFileBufferBytes)
        contents += file.read(kFileBufferBytes + 1 - asked);
    if (contents.size() > kFileBufferBytes)
        return tooLong();
    if (file.error() != QFileDevice::NoError) {
        fetched.message = failure(QStringLiteral("read"), path, file.errorString());
        return fetched;
    }
    fetched.outcome = FetchedFile::Read;
    fetched.contents = std::move(contents);
    return fetched;
}

QString writeFileForUnit(const QString &path, std::span<const std::uint8_t> bytes)
{
    const auto failed =
        safefile::saveFile(path, QByteArrayView(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    if (failed)
        return failure(failed->action(), path, failed->reason);
    return {};
}

namespace {

std::optional<FileForUnit> chooseFileForUnit(FileChooser &chooser, QByteArrayView unitFilter)
{
    const QString path = chooser.chooseFileToOpen({dialogFilter(unitFilter), {}, {}});
    if (path.isEmpty())
        return std::nullopt;
    FetchedFile fetched = readFileForUnit(path);
    if (fetched.outcome != FetchedFile::Read) {
        qCWarning(lcServices, "A file for the unit was not read: %s", qUtf8Printable(fetched.message));
        chooser.tellUser(fetched.message);
        return std::nullopt;
    }
    return FileForUnit{std::move(fetched.contents), QFileInfo(path).fileName().toLatin1()};
}

bool storeFileOfUnit(const DeviceSession &session, FileChooser &chooser, QByteArrayView unitFilter)
{
    const auto [name, extension] = session.withModels([](const SessionModels &models) {
        return std::pair{models.file.name(), models.file.extension()};
    });
    // The suffix is added to a name the user types bare, so it obeys the rules
    // of the proposed name or is left out.
    QString suffix = QString::fromLatin1(extension);
    if (plainFileName(extension) != suffix)
        suffix.clear();
    const safefile::DialogAnswer chosen =
        chooser.chooseFileToSave({dialogFilter(unitFilter), plainFileName(name), suffix});
    if (chosen.path.isEmpty())
        return false;
    // The unit proposed the name; whatever the dialog made of it, the file goes
    // where the user was looking.
    if (!safefile::liesInside(chosen.path, chosen.folder)) {
        qCWarning(lcServices, "The unit's file was not saved: %s lies outside %s", qUtf8Printable(chosen.path),
                  qUtf8Printable(chosen.folder));
        chooser.tellUser(outsideFolderText(chosen.path, chosen.folder));
        return false;
    }
    // Copied out, so the reader is never held up while the disk is written.
    const QByteArray contents = session.withModels([](const SessionModels &models) {
        const auto bytes = models.file.contents();
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    });
    const QString error = writeFileForUnit(
        chosen.path, {reinterpret_cast<const std::uint8_t *>(contents.constData()), std::size_t(contents.size())});
    if (!error.isEmpty()) {
        qCWarning(lcServices, "The unit's file was not saved: %s", qUtf8Printable(error));
        chooser.tellUser(error);
        return false;
    }
    return true;
}

} // namespace

RequestState runOpenRequest(DeviceSession &session, FileChooser &chooser, QByteArrayView unitFilter)
{
    std::optional<FileForUnit> file = chooseFileForUnit(chooser, unitFilter);
    if (!file) {
        session.answerRequest(RequestState::Cancelled);
        return RequestState::Cancelled;
    }
    session.answerRequest(RequestState::Done, std::move(*file));
    return RequestState::Done;
}

RequestState runSaveRequest(DeviceSession &session, FileChooser &chooser, QByteArrayView unitFilter)
{
    const RequestState state =
        storeFileOfUnit(session, chooser, unitFilter) ? RequestState::Done : RequestState::Cancelled;
    session.answerRequest(state);
    return state;
}

bool saveReport(FileChooser &chooser, const QByteArray &text)
{
    const safefile::DialogAnswer chosen =
        chooser.chooseFileToSave({reportFilter(), QStringLiteral("report"), QStringLiteral("txt")});
    const QString &path = chosen.path;
    if (path.isEmpty())
        return false;
    // Its contents are the unit's: like a stored file it goes where the user was looking.
    if (!safefile::liesInside(path, chosen.folder)) {
        chooser.tellUser(outsideFolderText(path, chosen.folder));
        return false;
    }
    const QString error =
        writeFileForUnit(path, {reinterpret_cast<const std::uint8_t *>(text.constData()), std::size_t(text.size())});
    if (!error.isEmpty()) {
        qCWarning(lcServices, "The report was not saved: %s", qUtf8Printable(error));
        chooser.tellUser(error);
        return false;
    }
    return true;
}

} // namespace orbanex
