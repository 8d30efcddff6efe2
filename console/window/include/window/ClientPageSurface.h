#pragma once

#include "services/PageSurface.h"

class CClientWnd;

// The page surface on the client window: the element controls it creates, and what
// each kind of control shows and holds.
class ClientPageSurface final : public orbanex::PageSurface {
public:
    explicit ClientPageSurface(CClientWnd &client);

    void resetScroll() override;
    void createControl(const orbanex::PageElement &element) override;
    void removeControl(const orbanex::PageElement &element) override;
    void setText(const orbanex::PageElement &element, const QByteArray &text) override;
    void setData(const orbanex::PageElement &element, const QByteArray &text) override;
    void fillList(const orbanex::PageElement &element, const QByteArrayList &lines) override;
    void setProgress(const orbanex::PageElement &element, int total, int position) override;
    std::optional<orbanex::ListSelection> listSelection(const orbanex::PageElement &element) const override;
    orbanex::PageSnapshot snapshot(const std::vector<const orbanex::PageElement *> &elements) const override;

private:
    CClientWnd &m_client;
};
