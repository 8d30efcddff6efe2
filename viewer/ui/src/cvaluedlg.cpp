#include "logscope_ui/cvaluedlg.h"

#include "logscope_ui/dialogunits.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace logscope {

CValueDlg::CValueDlg(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_field(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Absolute values"));
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(8);
    m_field->setFont(font);
    // Wide enough for the longest line, "Air inlet temp.  = -273.200012",
    // whatever the font's metrics.
    constexpr int kWidestLine = 31;
    resize(std::max(dialogX(117), widthForLine(kWidestLine)), dialogY(189));
    m_field->setReadOnly(true);
    m_field->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
}

int CValueDlg::widthForLine(int characters) const
{
    return QFontMetrics(m_field->font()).horizontalAdvance(QString(characters, u'0')) + 2 * m_field->frameWidth()
           + 2 * int(m_field->document()->documentMargin()) + m_field->verticalScrollBar()->sizeHint().width();
}

int CValueDlg::heightForLines(int lines) const
{
    // The field lays lines out on whole pixels; a spare line keeps the last one clear of its bottom edge.
    const int line = int(std::ceil(QFontMetricsF(m_field->font()).lineSpacing()));
    return line * (lines + 1) + 2 * m_field->frameWidth() + 2 * int(m_field->document()->documentMargin());
}

void CValueDlg::setPanelText(const QByteArray &text)
{
    m_text = text;
    const QList<QByteArray> lines = text.split('\n');
    qsizetype longest = 0;
    for (const QByteArray &line : lines)
        longest = std::max(longest, line.size());
    const int shownLines = int(lines.size()) - (text.endsWith('\n') ? 1 : 0);
    resize(std::max(width(), widthForLine(int(longest))), std::max(height(), heightForLines(shownLines)));
    // The field shows lines; the carriage returns belong to the text, not the display.
    QString shown = QString::fromUtf8(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (shown.endsWith(u'\n'))
        shown.chop(1);
    m_field->setPlainText(shown);
}

} // namespace logscope
