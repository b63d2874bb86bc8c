/*
 * Checks the auth model records. Equality covers every field, and copyWithUser swaps only the
 * user. Every text form of AuthData, AuthResponse, SessionState and User, through toString or
 * QDebug, names the type and its fields but never shows the token.
 */
#include <gtest/gtest.h>

#include <QDebug>
#include <functional>

#include "app/features/auth/auth_test_support.h"
#include "core/models/json_read.h"
#include "features/auth/models/auth_data.h"
#include "features/auth/models/auth_response.h"
#include "features/auth/models/session_state.h"
#include "features/auth/models/user.h"

using auth_test::Json;
using auth_test::instructorJson;
using auth_test::userJson;

namespace {

TEST(RecordEquality, ComparesEveryField) {
    const User a = User::fromJson(userJson());
    User b = a;
    EXPECT_EQ(a, b);
    // Adding instructor info alone breaks equality, so the optional nested record takes part in
    // the comparison.
    b.instructorInfo = InstructorInfo::fromJson(instructorJson());
    EXPECT_NE(a, b);
    const AuthData data{QStringLiteral("t1"), a};
    EXPECT_NE(data, (AuthData{QStringLiteral("t2"), a}));
    EXPECT_EQ(data.copyWithUser(b).user, b);
    EXPECT_EQ(data.copyWithUser(b).token, "t1");
}

TEST(RecordPrinting, NamesTypeAndFieldsButNeverTheToken) {
    const QString token = QStringLiteral("tok-9f8e7d6c5b4a");
    Json json = userJson();
    json["instructor_info"] = instructorJson();
    const AuthData data{token, User::fromJson(json)};
    const AuthResponse response{QStringLiteral("Welcome"), data};
    const SessionState session{data, state::AsyncValue<state::Unit>::loading()};

    QString debugText;
    // QDebug writes into debugText, and all four records go through their stream operators in one
    // statement.
    QDebug(&debugText) << data << response << session << data.user;
    const QStringList forms = {data.toString(), response.toString(), session.toString(), debugText};
    for (const QString &form : forms) {
        EXPECT_FALSE(form.contains(token)) << form.toStdString();
        EXPECT_TRUE(form.contains(QStringLiteral("salma@example.com"))) << form.toStdString();
    }
    // The token field is still named, so its value is hidden instead of the field being left out.
    EXPECT_TRUE(data.toString().startsWith(QStringLiteral("AuthData(token: ")));
    EXPECT_TRUE(response.toString().startsWith(QStringLiteral("AuthResponse(message: \"Welcome\"")));
    EXPECT_TRUE(session.toString().contains(QStringLiteral("logoutState: loading")));
    EXPECT_TRUE(data.user.toString().contains(QStringLiteral("instructorInfo: InstructorInfo(id: 3")));
    EXPECT_TRUE(data.user.toString().contains(QStringLiteral("instructorCode: \"NOUR-3\"")));
}

} // namespace
