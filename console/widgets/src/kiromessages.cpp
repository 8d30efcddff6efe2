/*
 * Delivers a message directly to a widget that is a CKiroMessageTarget and returns its answer, or
 * 0 for a null receiver or another widget.
 */
#include "widgets/kiromessages.h"

#include <QWidget>

qintptr sendKiroMessage(QWidget *receiver, QWidget *sender, int message, quintptr wParam, qintptr lParam)
{
    auto *target = dynamic_cast<CKiroMessageTarget *>(receiver);
    return target ? target->onKiroMessage(sender, message, wParam, lParam) : 0;
}

qintptr sendKiroMessageToParent(QWidget *sender, int message, quintptr wParam, qintptr lParam)
{
    return sendKiroMessage(sender ? sender->parentWidget() : nullptr, sender, message, wParam, lParam);
}
