// The console's pictures for the unit's icon types: one distinct picture for each
// icon resource, none for a number outside them.
#include "window/PageIcons.h"

#include <QImage>
#include <QStandardPaths>
#include <QTest>

using namespace orbanex;

class TestPageIcons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pageIconsAreDistinct()
    {
        QList<QImage> seen;
        for (std::uint32_t id = PageIcons::FirstResource; id <= PageIcons::LastResource; ++id) {
            const QImage image = PageIcons::icon(id).pixmap(64, 64).toImage();
            QVERIFY2(!image.isNull(), qPrintable(QString::number(id)));
            QVERIFY2(!seen.contains(image), qPrintable(QString::number(id)));
            seen << image;
        }
        QVERIFY(PageIcons::icon(151).isNull());
        QVERIFY(PageIcons::icon(165).isNull());
    }
};

QTEST_MAIN(TestPageIcons)
#include "tst_pageicons.moc"
