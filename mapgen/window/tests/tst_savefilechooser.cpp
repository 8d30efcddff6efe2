// The save dialog for map files: proposed name, "(*.map)" filter, ".map" added to a bare name, and a question before
// replacing a file.
#include "mapforge_window/SaveFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mapforge;

namespace {

// Plays the user's part in nested modal windows: each step waits until a
// modal window it can handle is active, acts on it, and hands over to the next.
class ModalScript : public QObject {
public:
    using Step = std::function<bool(QWidget *)>;

    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        // The timer is served by the modal window's own event loop, which is how the script runs
        // while the call under test is still blocked.
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
        m_timer.start(10);
    }

    bool finished() const { return m_steps.isEmpty(); }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A step that returns false stays at the front and is tried again 10 ms later, until its
        // kind of window is active.
        if (modal && !m_steps.isEmpty() && m_steps.first()(modal))
            m_steps.removeFirst();
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// Types a name into the file dialog and presses Save; the dialog's own work
// runs after this step returns, so a question it asks is the next step's.
ModalScript::Step typeAndSave(const QString &name, QStringList *filtersSeen = nullptr, QString *nameSeen = nullptr)
{
    // The pointers are copied, so the strings they point to must outlive the script.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        // This is the object name inside Qt's own file dialog, so the dialog shown must be that
        // one and not the platform's.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (filtersSeen)
            *filtersSeen = dialog->nameFilters();
        if (nameSeen)
            *nameSeen = edit->text();
        // A null name keeps the proposed one; an empty but non-null name would clear the field.
        if (!name.isNull())
            edit->setText(name);
        // Queued, because a direct accept() could open the replace question inside this step:
        // tick() would then run again with this step still first in the list.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

ModalScript::Step cancelDialog()
{
    return [](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    };
}

ModalScript::Step answerQuestion(QMessageBox::StandardButton answer, QString *questionSeen)
{
    return [=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // The file dialog stays open behind the question; until the box is the active window, this
        // step waits.
        if (!box)
            return false;
        *questionSeen = box->text();
        QMetaObject::invokeMethod(box->button(answer), &QPushButton::click, Qt::QueuedConnection);
        return true;
    };
}

} // namespace

class TestSaveFileChooser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offersProposedName();
    void addsSuffixToBareName_data();
    void addsSuffixToBareName();
    void asksBeforeReplacing_data();
    void asksBeforeReplacing();
    void cancelChoosesNothing();

private:
    QString choose(const QList<ModalScript::Step> &steps);

    QTemporaryDir m_dir;
};

void TestSaveFileChooser::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The proposed name has no folder, so it is resolved against the current one; this makes it
    // the scratch folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestSaveFileChooser::init()
{
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(name));
}

QString TestSaveFileChooser::choose(const QList<ModalScript::Step> &steps)
{
    // Must exist before chooseMapFile(), which does not return until the dialog closes.
    ModalScript script(steps);
    DialogSaveFileChooser chooser;
    const QString chosen = chooser.chooseMapFile(nullptr, QStringLiteral("sthle022-sttlp010.map"));
    // An early end is only reported here; the caller's comparison of the returned path decides
    // whether the test fails.
    if (!script.finished())
        qWarning("the dialog closed before the script ended");
    return chosen;
}

void TestSaveFileChooser::offersProposedName()
{
    QStringList filters;
    QString offeredName;
    // The null name presses Save on whatever the dialog proposed.
    const QString chosen = choose({typeAndSave(QString(), &filters, &offeredName)});
    QCOMPARE(filters, QStringList{QStringLiteral("(*.map)")});
    QCOMPARE(offeredName, QStringLiteral("sthle022-sttlp010.map"));
    QCOMPARE(chosen, m_dir.filePath(QStringLiteral("sthle022-sttlp010.map")));
}

void TestSaveFileChooser::addsSuffixToBareName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("bare name") << "mymap"
                               << "mymap.map";
    QTest::newRow("with .map") << "mymap.map"
                               << "mymap.map";
    QTest::newRow("other extension kept") << "mymap.bin"
                                          << "mymap.bin";
}

void TestSaveFileChooser::addsSuffixToBareName()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QCOMPARE(choose({typeAndSave(typed)}), m_dir.filePath(chosen));
}

void TestSaveFileChooser::asksBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    // The name as typed finds the file.
    QTest::newRow("typed with .map") << QStringLiteral("old.map");
    // The name as typed does not exist; only the added suffix finds the file.
    QTest::newRow("bare name") << QStringLiteral("old");
}

void TestSaveFileChooser::asksBeforeReplacing()
{
    QFile existing(m_dir.filePath(QStringLiteral("old.map")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QFETCH(QString, typed);
    QString question;
    // No leads back to the file dialog instead of closing it, so a third step has to cancel it;
    // the result is then empty.
    QCOMPARE(choose({typeAndSave(typed), answerQuestion(QMessageBox::No, &question), cancelDialog()}), QString());
    QVERIFY2(question.contains(QStringLiteral("old.map")), qPrintable(question));

    // Emptied so that the last check proves the question was asked a second time.
    question.clear();
    QCOMPARE(choose({typeAndSave(typed), answerQuestion(QMessageBox::Yes, &question)}),
             m_dir.filePath(QStringLiteral("old.map")));
    QVERIFY(!question.isEmpty());
}

void TestSaveFileChooser::cancelChoosesNothing()
{
    QCOMPARE(choose({cancelDialog()}), QString());
}

QTEST_MAIN(TestSaveFileChooser)
#include "tst_savefilechooser.moc"
