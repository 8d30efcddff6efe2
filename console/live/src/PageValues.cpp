/*
 * Holds the texts of the page's value boxes in step with the boxes themselves: m_texts[i] belongs
 * to m_boxes[i], and numbers() keeps that order.
 */
#include "live/PageValues.h"

#include "live/NumberReading.h"

namespace orbanex::live {

void PageValues::startPage(std::vector<ValueBoxColumn> boxes, int elementCount)
{
    m_boxes = std::move(boxes);
    m_texts.assign(m_boxes.size(), QByteArray());
    m_elementCount = elementCount;
}

bool PageValues::apply(const DataContent &data)
{
    bool set = false;
    for (const DataText &text : data.texts) {
        if (text.index > m_elementCount)
            break; // the texts come by rising index
        // The search goes on after a match, so boxes that share an element id all get the text.
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            if (m_boxes[i].elementId == text.index) {
                m_texts[i] = text.text;
                set = true;
            }
        }
    }
    // True even when a text equals the one before.
    return set;
}

std::vector<std::optional<double>> PageValues::numbers() const
{
    std::vector<std::optional<double>> numbers;
    numbers.reserve(m_texts.size());
    for (const QByteArray &text : m_texts)
        numbers.push_back(readNumber(text));
    return numbers;
}

} // namespace orbanex::live
