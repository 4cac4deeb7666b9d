// The stored-token query in every dialect: Oracle keeps '' as NULL, so a
// "<> ''" test there would find no token at all and lock every client out.
#include <gtest/gtest.h>

#include "Providers/PrepareSQL.h"
#include "Services/ValidateToken.h"

namespace navro {
namespace {

TEST(StoredTokensQuery, EveryDialectFindsTheNonEmptyTokens) {
  using services::TServiceValidateToken;
  const std::string withEmptyTest = "SELECT TOKEN\nFROM ACESSO_USUARIOS\nWHERE TOKEN IS NOT NULL\nAND TOKEN <> ''";
  EXPECT_EQ(providers::PrepareSQL(TServiceValidateToken::SelectStoredTokens(db::Dialect::FB), db::Dialect::FB),
            withEmptyTest);
  EXPECT_EQ(providers::PrepareSQL(TServiceValidateToken::SelectStoredTokens(db::Dialect::PG), db::Dialect::PG),
            withEmptyTest);
  EXPECT_EQ(providers::PrepareSQL(TServiceValidateToken::SelectStoredTokens(db::Dialect::Ora), db::Dialect::Ora),
            "SELECT TOKEN\nFROM ACESSO_USUARIOS\nWHERE TOKEN IS NOT NULL");
}

}  // namespace
}  // namespace navro
