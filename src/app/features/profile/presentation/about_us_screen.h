#pragma once

#include <memory>

#include "core/widgets/screen_frame.h"
#include "features/global_config/models/global_config_data.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class HtmlView;
class ImageCache;
class QLabel;

// The platform's about text from the site settings, as HTML. It follows the
// settings' state: loading, the error with a retry that fetches them again
// for the whole app, or the text.
class AboutUsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit AboutUsScreen(state::Container &container, QWidget *parent = nullptr);
    ~AboutUsScreen() override;

    AsyncStateWidget<GlobalConfigResponse> *body() const { return m_body; }
    // The text's view while the text is shown, else null.
    HtmlView *htmlView() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildText(const GlobalConfigResponse &config);

    state::Container &m_container;
    std::shared_ptr<ImageCache> m_images;
    QLabel *m_title;
    AsyncStateWidget<GlobalConfigResponse> *m_body;
    state::Subscription m_config;
};
