#pragma once

#include "model/Channel.h"

#include <optional>
#include <QLabel>

class Desktop;

// The sentence that says how the message's channel delivers. For a hand-over it names the
// application that will open the link, or says ahead that none on this computer does, so that
// the user is not promised an app that will not come. The desktop is asked when the channel
// changes, when another message is shown and whenever the line is shown again, not on every
// keystroke.
class DeliveryLine : public QLabel {
    Q_OBJECT

public:
    // `desktop` may be null: the line then says what it says with a handler of unknown name.
    DeliveryLine(Desktop* desktop, QWidget* parent = nullptr);

    void display(Channel channel);
    // The next display asks the desktop again.
    void forget();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Desktop* m_desktop;
    std::optional<Channel> m_asked;
    std::optional<QString> m_handler;
};
