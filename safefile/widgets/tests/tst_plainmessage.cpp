// Message boxes and the replace question show a name as written: a name holding "<img src=...>" is shown as text and
// never makes the box read the file it points at.
#include "safefile_testing/OpenWatch.h"
#include "safefile_widgets/PlainMessage.h"
#include "safefile_widgets/SaveDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Plays the user: the first save dialog is accepted with the name it offers, later
// ones are cancelled; a message box is read and answered No.
class ModalAnswers : public QObject {
public:
    ModalAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::tick);
        m_timer.start(10);
    }

    QStringList boxTexts;

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxTexts << box->text();
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog) {
            QMetaObject::invokeMethod(dialog, m_dialogs++ == 0 ? "accept" : "reject", Qt::QueuedConnection);
        }
    }

    QTimer m_timer;
    int m_dialogs = 0;
};

} // namespace

class TestPlainMessage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void namesAreShownNotLoaded_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("message") << QStringLiteral("message");
        QTest::newRow("replace question") << QStringLiteral("question");
        QTest::newRow("replace question after the save dialog") << QStringLiteral("dialog");
    }
    void namesAreShownNotLoaded()
    {
        QFETCH(QString, box);
        QTemporaryDir dir;
        const QString bait = dir.filePath(QStringLiteral("bait.png"));
        QFile file(bait);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A name the unit or a file could carry; '/' cannot be part of a file name.
        const QString name =
            QStringLiteral("<img src=file:%1>.FU1").arg(QString(bait).replace(u'/', QLatin1String("%2F")));
        const QString path = dir.filePath(name);
        QFile named(path);
        QVERIFY(named.open(QIODevice::WriteOnly));
        named.close();

        safefile::testing::OpenWatch watch(bait);
        QVERIFY(watch.isValid());
        QWidget parent;
        ModalAnswers answers;
        QString expected = safefile::replaceQuestion(path);
        if (box == u"message") {
            expected = QStringLiteral("Cannot open \"%1\": Not a regular file").arg(path);
            safefile::showPlainMessage(&parent, QMessageBox::Warning, QStringLiteral("test"), expected);
        } else if (box == u"question") {
            QVERIFY(!safefile::askToReplaceFile(&parent, QStringLiteral("test"), path));
        } else {
            const auto chosen = safefile::chooseFileToSave(&parent, QStringLiteral("test"), QString(), QString(), path);
            QCOMPARE(chosen.path, QString());
        }
        QVERIFY(!answers.boxTexts.isEmpty());
        QCOMPARE(answers.boxTexts.constFirst(), expected);
        QVERIFY(!watch.opened());
    }
};

QTEST_MAIN(TestPlainMessage)
#include "tst_plainmessage.moc"
