// Server HTML as the course description and the about page show it.

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"
#include "sample_images.h"

namespace {

// Sample server HTML: headings, a picture over https, a list and links.
QString sampleHtml(const QString &code) {
    // The banner URL goes into %1 in both versions, and the img tag asks for a width of 342.
    const QString banner = gallery::sampleImageUrl("banner.png");
    // Only the code "ar" selects the Arabic sample; any other language code gets the English one.
    if (code == QLatin1String("ar"))
        return QStringLiteral("<h3>ماذا ستتعلم</h3>"
                              "<p><img src=\"%1\" width=\"342\"></p>"
                              "<p>دورة عملية تبدأ من الأساسيات وتنتهي بمشروع كامل تبنيه بنفسك خطوة بخطوة.</p>"
                              "<ul><li>تصميم الواجهات وتنظيم الشيفرة</li><li>العمل مع البيانات والشبكة</li>"
                              "<li>الاختبار والنشر</li></ul>"
                              "<p>للمزيد زر <a href=\"https://example.com/course\">صفحة الدورة</a>.</p>"
                              "<script>document.body.innerHTML = 'x';</script>")
            .arg(banner);
    // The English sample also bolds a phrase. Both samples end with a script element, so the page
    // shows what HtmlView does with one.
    return QStringLiteral("<h3>What you will learn</h3>"
                          "<p><img src=\"%1\" width=\"342\"></p>"
                          "<p>A hands-on course that starts from the basics and ends with a complete project you build "
                          "<b>step by step</b>.</p>"
                          "<ul><li>Designing screens and organising code</li><li>Working with data and the network</li>"
                          "<li>Testing and publishing</li></ul>"
                          "<p>See the <a href=\"https://example.com/course\">course page</a> for more.</p>"
                          "<script>document.body.innerHTML = 'x';</script>")
        .arg(banner);
}

// Puts a heading from the about-course label over an HtmlView of the sample, inside a padded
// column.
QWidget *buildHtmlView(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(l10n.courseDetailsScreenAboutCourseLabel());
    title->setFont(AppTextStyle::workSans20pxSemibold().font());
    column->addWidget(title);
    // HtmlView is given a raw pointer to the image cache held by the container, which keeps
    // ownership. The image in the sample is fetched through that cache.
    column->addWidget(new HtmlView(container.read(imageCacheProvider).get(), sampleHtml(code)));
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("html_view"), &buildHtmlView}};

} // namespace
