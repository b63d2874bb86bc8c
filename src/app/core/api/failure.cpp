#include "core/api/failure.h"

namespace Failures {
Failure connectTimeout() { return {-1, QStringLiteral("انتهى وقت الاتصال")}; }
Failure cancelled() { return {-2, QStringLiteral("تم الالغاء")}; }
Failure receiveTimeout() { return {-3, QStringLiteral("انتهى وقت الاستلام")}; }
Failure sendTimeout() { return {-4, QStringLiteral("انتهى وقت الارسال")}; }
Failure noInternetConnection() { return {-6, QStringLiteral("لا يوجد اتصال بالانترنت")}; }
Failure unknown() { return {-7, QStringLiteral("خطأ غير معروف")}; }
Failure badCertificate() { return {-8, QStringLiteral("خطأ غير معروف")}; }
} // namespace Failures
