/*
 * Builds a message box of up to three text lines with, depending on the kind, answer buttons, a
 * work bar, a progress bar or nothing below them. openBox makes the child widgets once, called
 * from Create or DoModal, whichever comes first. Kinds with buttons are run by DoModal, which
 * returns the answer; busy and progress boxes are shown by the constructor and then driven through
 * StartWorkBar, SetProgressRange and SetProgressPos while the caller works.
 */
#include "widgets/kiromessagebox.h"

#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kiroprogress.h"
#include "widgets/kirostatic.h"
#include "widgets/kiroworkbar.h"

namespace orbanex {

namespace {

// Used behind the text lines too, not only for the buttons.
const QColor ButtonBack{25, 25, 25};
const QColor LineText{200, 200, 200};

} // namespace

CKiroMessageBox::CKiroMessageBox(const QString &text, Kind kind, QWidget *parent)
    : CKiroDialog(parent, true), m_text(text), m_kind(kind)
{
    // These kinds have no button to wait for, so they appear at once; the others stay unbuilt
    // until Create or DoModal.
    if (kind == BusyMessage || kind == ProgressMessage) {
        Create(text, kind, parent);
        show();
    }
}

CKiroMessageBox::CKiroMessageBox(QWidget *parent) : CKiroDialog(parent, true) {}

bool CKiroMessageBox::Create(const QString &text, Kind kind, QWidget *parent)
{
    m_text = text;
    m_kind = kind;
    // The flags are handed over because setParent without them would turn the window into an
    // embedded child. Reparenting also hides a widget, so it is left out when the parent is the
    // same.
    if (parent != parentWidget())
        setParent(parent, windowFlags());
    openBox();
    return true;
}

int CKiroMessageBox::DoModal()
{
    // A kind without buttons could not be answered, so no modal loop is started for it.
    if (m_kind != Question && m_kind != Notice && m_kind != SourceChoice)
        return kiro::IDOK;
    openBox();
    return CKiroDialog::DoModal();
}

void CKiroMessageBox::SetProgressRange(int minPos, int maxPos)
{
    if (m_kind == ProgressMessage && m_progress)
        m_progress->SetRange(minPos, maxPos);
}

void CKiroMessageBox::SetProgressPos(int pos)
{
    if (m_kind == ProgressMessage && m_progress)
        m_progress->SetPos(pos);
}

void CKiroMessageBox::StartWorkBar()
{
    if (m_workBar)
        m_workBar->Start();
}

// Breaks at a CR and skips the next character unread, so line ends must be CR LF; a lone LF stays
// in the text. "A\r\n\r\nB" gives "A", an empty line and "B". The third break ends the loop before
// line could index past the array, and the rest of the text is dropped.
std::array<QString, 3> CKiroMessageBox::splitLines(const QString &text)
{
    std::array<QString, 3> lines;
    std::size_t line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            ++i; // the LF after the CR
            if (++line == lines.size())
                break;
            continue;
        }
        lines[line].append(text.at(i));
    }
    return lines;
}

const CKiroStatic *CKiroMessageBox::lineLabel(int index) const
{
    return index >= 0 && index < int(m_lines.size()) ? m_lines[std::size_t(index)] : nullptr;
}

void CKiroMessageBox::openBox()
{
    if (m_opened)
        return;
    m_opened = true;

    setGeometry(0, 0, Width, Height);
    setWindowTitle(QStringLiteral("ORBANEX"));
    m_lineTexts = splitLines(m_text);

    const QRect client(0, 0, Width, Height);
    const int left = client.left();
    const int top = client.top();
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const int lineTop = top + 30 + 20 * int(i);
        m_lines[i] = new CKiroStatic(this);
        m_lines[i]->SetColors(ButtonBack, LineText);
        m_lines[i]->Create(m_lineTexts[i], kiro::rectLTRB(left + 20, lineTop, right - 20, lineTop + 19), this);
        // A line without text shows nothing; hidden, a screen reader does not meet it either.
        m_lines[i]->setVisible(!m_lineTexts[i].isEmpty());
    }

    const QRect leftRect = kiro::rectLTRB(left + 20, bottom - 50, left + 210, bottom - 20);
    const QRect rightRect = kiro::rectLTRB(right - 210, bottom - 50, right - 20, bottom - 20);
    // Centres a button 190 wide, the width of the paired ones: in a client 400 wide it would run
    // from 105 to 295.
    const int okLeft = (right - 190) / 2;
    switch (m_kind) {
    case Question:
        m_left = makeButton(QStringLiteral("YES"), leftRect, kiro::IDOK);
        m_right = makeButton(QStringLiteral("NO"), rightRect, kiro::IDCANCEL);
        break;
    case Notice:
        m_ok = makeButton(QStringLiteral("OK"), kiro::rectLTRB(okLeft, bottom - 50, okLeft + 190, bottom - 20),
                          kiro::IDOK);
        break;
    // As with Question, the left button answers IDOK and the right one IDCANCEL, so here IDCANCEL
    // stands for a choice of its own.
    case SourceChoice:
        m_left = makeButton(QStringLiteral("COMPUTER"), leftRect, kiro::IDOK);
        m_right = makeButton(QStringLiteral("ORBANEX"), rightRect, kiro::IDCANCEL);
        break;
    case BusyMessage:
        m_workBar = new CKiroWorkBar(this);
        m_workBar->Create(kiro::rectLTRB(left + 20, bottom - 46, right - 20, bottom - 24), this);
        m_workBar->show();
        break;
    case ProgressMessage:
        m_progress = new CKiroProgress(this);
        m_progress->Create(kiro::rectLTRB(left + 20, bottom - 50, right - 20, bottom - 20), this);
        m_progress->show();
        break;
    case PlainMessage:
        break;
    default:
        return;
    }
    centreOnOwner();
}

CKiroButton *CKiroMessageBox::makeButton(const QString &caption, const QRect &rect, int commandId)
{
    auto *button = new CKiroButton(this);
    button->Create(caption, CKiroButton::Frame | CKiroButton::HideInNormal, rect, this, commandId);
    takeCommandsOf(*button);
    button->SetBackColor(ButtonBack);
    // Focused in the accent colour: in the normal grey, Tab would show nothing.
    button->SetFrameColors(kiro::LightBevelColor, kiro::LightBevelColor, kiro::DarkBevelColor, kiro::AccentColor,
                           kiro::DarkBevelColor);
    button->SetFaceColors(kiro::AccentColor, kiro::AccentColor, kiro::AccentColor, kiro::DarkBevelColor);
    return button;
}

} // namespace orbanex
