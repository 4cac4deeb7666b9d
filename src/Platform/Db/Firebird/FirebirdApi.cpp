/*
 * Turns Firebird status vectors into DbError values, builds the attach string and database
 * parameter block, and manages XSQLDA memory. SqlDa owns the aligned descriptor plus every data
 * buffer and null indicator its variables point at, so those pointers last only while that SqlDa
 * lives unreplaced.
 */
#include "Platform/Db/Firebird/FirebirdApi.h"

#include <cstring>

namespace navro::db::firebird {

namespace {

// Codes after which the attachment cannot be used; ErrorFromStatus flags such errors as
// connectionLost.
bool IsConnectionLostCode(ISC_STATUS code) {
  switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_att_shutdown:
    case isc_net_server_shutdown:
    case isc_bad_db_handle:
    case isc_unavailable:
    case isc_connect_reject:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Walks the status vector's argument pairs and collects the error codes.
std::vector<ISC_STATUS> ErrorCodes(const ISC_STATUS* status) {
  std::vector<ISC_STATUS> codes;
  const ISC_STATUS* p = status;
  while (*p != isc_arg_end) {
    // An isc_arg_gds pair holds an error code, and isc_arg_cstring carries a length and a pointer,
    // so two slots are skipped; other kinds carry one slot.
    ISC_STATUS kind = *p++;
    if (kind == isc_arg_gds) {
      codes.push_back(*p++);
    } else if (kind == isc_arg_cstring) {
      p += 2;
    } else if (kind == isc_arg_warning) {
      break;  // warnings are not part of the error
    } else {
      ++p;
    }
  }
  return codes;
}

DbError ErrorFromStatus(const ISC_STATUS* status) {
  std::string message;
  char line[1024];
  const ISC_STATUS* vector = status;
  // fb_interpret moves `vector` past each message it formats and returns 0 once none are left; the
  // messages are joined by newlines.
  while (fb_interpret(line, sizeof line, &vector) > 0) {
    if (!message.empty()) message += '\n';
    message += line;
  }
  if (message.empty()) message = "Erro desconhecido do Firebird.";
  bool lost = false, duplicate = false;
  for (ISC_STATUS code : ErrorCodes(status)) {
    lost = lost || IsConnectionLostCode(code);
    duplicate = duplicate || code == isc_unique_key_violation || code == isc_no_dup;
  }
  return DbError(message, lost, duplicate);
}

void ThrowStatus(const ISC_STATUS* status) { throw ErrorFromStatus(status); }

std::string AttachString(const ConnectionParams& params) {
  if (params.host.empty()) return params.database;
  std::string s = params.host;
  if (params.port > 0) s += "/" + std::to_string(params.port);
  return s + ":" + params.database;
}

std::string DatabaseParameterBlock(const ConnectionParams& params) {
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  auto add = [&dpb](char tag, const std::string& value) {
    dpb += tag;
    // Each item is a tag, one length byte, then the value, so values longer than 255 bytes are cut
    // to 255.
    dpb += static_cast<char>(std::min<std::size_t>(value.size(), 255));
    dpb.append(value, 0, 255);
  };
  add(isc_dpb_user_name, params.user.empty() ? std::string("SYSDBA") : params.user);
  if (!params.password.empty()) add(isc_dpb_password, params.password);
  add(isc_dpb_lc_ctype, "UTF8");
  if (!params.host.empty()) {
    dpb += static_cast<char>(isc_dpb_connect_timeout);
    dpb += static_cast<char>(4);
    const std::int32_t seconds = 15;
    // A 4-byte little-endian integer: 15 becomes bytes 15, 0, 0, 0. Embedded attachments, which
    // have no host, get no timeout.
    for (int i = 0; i < 4; ++i) dpb += static_cast<char>((seconds >> (8 * i)) & 0xFF);
  }
  return dpb;
}

SqlDa::SqlDa(int vars) {
  if (vars < 1) vars = 1;
  // The byte length is rounded up to whole 8-byte elements, all zero: a 100-byte XSQLDA takes 13
  // elements.
  raw_.assign((XSQLDA_LENGTH(vars) + 7) / 8, 0);
  XSQLDA* da = get();
  da->version = SQLDA_VERSION1;
  da->sqln = static_cast<ISC_SHORT>(vars);
}

bool SqlDa::growToDescribed() {
  int described = get()->sqld;
  if (described <= get()->sqln) return false;
  *this = SqlDa(described);
  return true;
}

SqlDa SqlDa::shape() const {
  SqlDa copy(1);
  copy.raw_ = raw_;
  return copy;
}

char* SqlDa::buffer(std::size_t size) {
  // Rounded up to whole 8-byte words plus one spare: 10 bytes gives 3 words.
  buffers_.push_back(std::make_unique<std::int64_t[]>((size + 7) / 8 + 1));
  return reinterpret_cast<char*>(buffers_.back().get());
}

void SqlDa::allocateOutput() {
  int n = count();
  indicators_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    XSQLVAR& v = var(i);
    int type = v.sqltype & ~1;
    std::size_t len = static_cast<std::size_t>(v.sqllen);
    // VARCHAR data is preceded by a 2-byte length.
    if (type == SQL_VARYING) len += 2;
    v.sqldata = buffer(len);
    v.sqltype = static_cast<ISC_SHORT>(type | 1);  // always give a null indicator
    v.sqlind = &indicators_[static_cast<std::size_t>(i)];
  }
}

}  // namespace navro::db::firebird
