#pragma once

#include "services/PageSurface.h"

namespace orbanex {

class CClientWnd;

// The page surface on the client window: the element controls it creates, and what
// each kind of control shows and holds.
class ClientPageSurface final : public PageSurface {
public:
    explicit ClientPageSurface(CClientWnd &client);

    void resetScroll() override;
    void createControl(const PageElement &element) override;
    void removeControl(const PageElement &element) override;
    void setText(const PageElement &element, const QByteArray &text) override;
    void setData(const PageElement &element, const QByteArray &text) override;
    void fillList(const PageElement &element, const QByteArrayList &lines) override;
    void setProgress(const PageElement &element, int total, int position) override;
    void setKeyList(const PageElement *element) override;
    PageSnapshot snapshot(const std::vector<const PageElement *> &elements) const override;

private:
    CClientWnd &m_client;
};

} // namespace orbanex
