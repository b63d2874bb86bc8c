#include "features/profile/data/profile_api.h"

#include "core/providers/api_providers.h"

namespace {
const QString kUpdateProfile = QStringLiteral("/api/v1/profile/update");
} // namespace

ProfileAPIImpl::ProfileAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<UpdateProfileResponse> ProfileAPIImpl::updateProfile(UpdateProfileParams params) {
    // Our own reference: the answer is read even if this object is gone by then.
    auto consumer = m_consumer;
    // A multipart body: the consumer gives it the form's own content type.
    // The form is a named value: a temporary inside the awaited expression
    // would be destroyed twice by the compiler.
    RequestBody form = params.toFormData();
    auto request = consumer->put(kUpdateProfile, std::move(form));
    const HttpResponse response = co_await std::move(request);
    co_return UpdateProfileResponse::fromJson(response.data);
}

const state::Provider<std::shared_ptr<ProfileAPI>>
    profileAPIProvider([](state::Ref ref) -> std::shared_ptr<ProfileAPI> {
        return std::make_shared<ProfileAPIImpl>(ref.watch(consumerProvider));
    });
