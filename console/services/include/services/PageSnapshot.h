#pragma once

#include "services/PageReading.h"

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace orbanex {

// What the controls of the shown page held at one moment, as the read-back and the
// report read them. It is taken before the model lock, so no control is read while
// the reader waits for that lock.
class PageSnapshot final : public PageView {
public:
    struct Element {
        std::uint8_t id = 0;
        ElementKind kind{};
        bool hasControl = false;
        QByteArray value;
        QByteArray caption;
    };

    explicit PageSnapshot(std::vector<Element> elements) : m_elements(std::move(elements)) {}

    int elementCount() const override { return int(m_elements.size()); }
    std::uint8_t elementId(int index) const override { return at(index).id; }
    ElementKind elementKind(int index) const override { return at(index).kind; }
    bool hasControl(int index) const override { return at(index).hasControl; }
    QByteArray value(int index) const override { return at(index).value; }
    QByteArray caption(int index) const override { return at(index).caption; }

private:
    const Element &at(int index) const { return m_elements[std::size_t(index)]; }

    std::vector<Element> m_elements;
};

} // namespace orbanex
