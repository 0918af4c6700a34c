#pragma once

#include <QObject>

// The two facts a desktop note window and its view share: the pointer is over the
// window, and the window is tucked into its tab.
class HoverBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isHovered() const { return m_isHovered; }
    bool tucked() const { return m_tucked; }
    void setHovered(bool on);
    void setTucked(bool on);

signals:
    void changed();

private:
    bool m_isHovered = false;
    bool m_tucked = false;
};
