/*
 * Builds the seeded site-settings object, with the about text as an HTML fragment in Arabic or
 * English, and serves it under "data" with no sign-in. Everything except the about text is the
 * same in either language. The maintenance flag is fixed when the route is registered and copied
 * into "maintenance_mode" on each call.
 */
#include "seed/site_settings.h"

#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

// The about page's text, in the language asked for.
std::string aboutUs(Language language) {
    // Arabic returns the Arabic fragment; every other language falls through to English.
    if (language == Language::Arabic)
        return "<h2>عن نورفيلانتا</h2>"
               "<p>تقدّم نورفيلانتا الدورات الجامعية لكل طالب، <strong>أينما كان يدرس</strong>.</p>"
               "<p>يسجّل مدرّسونا محاضرات قصيرة مركّزة، يتبع كلاً منها اختبار، فتعرف دائماً أين تقف.</p>"
               "<h3>ما تحصل عليه</h3>"
               "<ul>"
               "<li>دورات مرتبة حسب الجامعة والكلية والمرحلة الدراسية</li>"
               "<li>محاضرات فيديو يمكنك <em>تنزيلها ومشاهدتها دون اتصال</em></li>"
               "<li>اختبارات موقوتة مع مراجعة لكل إجابة</li>"
               "<li>جلسات مباشرة ونقاش لكل دورة</li>"
               "</ul>"
               "<h3>كيف تعمل</h3>"
               "<ol>"
               "<li>ابحث عن دورة في كليتك.</li>"
               "<li>سجّل أو ادفع، بالبطاقة أو بالتحويل البنكي.</li>"
               "<li>تعلّم بالسرعة التي تناسبك واطرح أسئلتك في نقاش الدورة.</li>"
               "</ol>"
               "<p>لديك سؤال؟ راسلنا على support@norvelanta.example أو عبر واتساب.</p>";
    // The value is markup (headings, emphasis and both ordered and unordered lists), not plain
    // text.
    return "<h2>About Norvelanta</h2>"
           "<p>Norvelanta brings university courses to every student, <strong>wherever they study</strong>.</p>"
           "<p>Our instructors record short, focused lectures, each followed by a quiz, so that you always "
           "know where you stand.</p>"
           "<h3>What you get</h3>"
           "<ul>"
           "<li>Courses arranged by university, college and study stage</li>"
           "<li>Video lectures you can <em>download and watch offline</em></li>"
           "<li>Timed quizzes with a review of every answer</li>"
           "<li>Live sessions and a discussion for each course</li>"
           "</ul>"
           "<h3>How it works</h3>"
           "<ol>"
           "<li>Find a course in your college.</li>"
           "<li>Enrol or pay, by card or by bank transfer.</li>"
           "<li>Learn at your own pace and ask questions in the course's discussion.</li>"
           "</ol>"
           "<p>Questions? Write to support@norvelanta.example or message us on WhatsApp.</p>";
}

} // namespace

nlohmann::ordered_json siteSettings(bool maintenance, Language language) {
    using nlohmann::ordered_json;
    // ordered_json keeps insertion order, so the keys are dumped in the order they are set below.
    ordered_json data;
    data["name"] = "Norvelanta";
    data["logo_white"] = "https://demo.norvelanta.example/storage/settings/logo-white.png";
    data["logo_black"] = "https://demo.norvelanta.example/storage/settings/logo-black.png";
    data["favicon"] = "https://demo.norvelanta.example/storage/settings/favicon.png";
    // Each detail is an object with a "title". Only the first has a "value"; the second leaves
    // that key out rather than sending null.
    data["payment_transaction_details"] = ordered_json::array({
        ordered_json{{"title", "InstaPay ID"}, {"value", "norvelanta@instapay"}},
        // The backend may publish a detail without a value.
        ordered_json{{"title", "Bank transfer: ask support for the account number"}},
    });
    // A whole number, 14, not a fraction such as 0.14.
    data["tax_percentage"] = 14;
    // Colours are six-digit hex strings with a leading '#'.
    data["color_primary"] = "#1E3A8A";
    data["color_secondary"] = "#F59E0B";
    data["color_accent"] = "#10B981";
    data["description"] = "Norvelanta is an online learning platform with university courses in Arabic and English.";
    data["about_us"] = aboutUs(language);
    data["shipping_returns"] =
        "Norvelanta sells digital courses only; nothing is shipped and nothing needs to be returned.";
    data["privacy_policy"] =
        "We keep only the data needed to run your account: your name, e-mail address, phone number and "
        "course progress. We never sell it.";
    data["terms_and_conditions"] = "An account is for one person. Course content may not be copied, shared or resold.";
    data["refund_policy"] =
        "You may ask for a refund within 14 days of buying a course if you have watched less than a "
        "quarter of it.";
    data["shipping_policy"] = "Courses are available in your account as soon as the payment is confirmed.";
    data["address"] = "12 Tahrir Street, Dokki, Giza, Egypt";
    data["phone"] = "+201000000000";
    data["email"] = "support@norvelanta.example";
    // Taken as passed in; the default of false comes from the declaration in the header.
    data["maintenance_mode"] = maintenance;
    return data;
}

void registerSiteSettingRoutes(fixture::Server &server, bool maintenance) {
    // Captured by value, so a server answers with the same maintenance flag for as long as the
    // handler lives.
    server.on("GET", "/api/v1/site-setting", [maintenance](const fixture::Request &request) {
        // Only about_us follows the request's language; the other texts are always English.
        const nlohmann::ordered_json body = {{"data", siteSettings(maintenance, languageOf(request))}};
        return fixture::Reply::json(body.dump());
    });
}

} // namespace norvelanta::demo
