// The only translation unit that includes Boost.Beast and Boost.Asio: they
// dominate build time.
#include "Platform/Http/Server.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <openssl/ssl.h>

#include "Platform/Http/HttpError.h"
#include "Platform/Http/HttpText.h"
#include "Platform/Json/Writer.h"

namespace navro::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;
// Bound to the concrete executor of the context a connection lives on: the
// type-erased default costs a copy and a destroy of the executor per operation.
using Socket = net::basic_stream_socket<tcp, net::io_context::executor_type>;
using Timer = net::basic_waitable_timer<std::chrono::steady_clock, net::wait_traits<std::chrono::steady_clock>,
                                        net::io_context::executor_type>;

namespace {

class SessionBase {
 public:
  virtual ~SessionBase() = default;
  // Closes the connection when it is waiting for a request; otherwise closes
  // it after the response in progress.
  virtual void closeWhenIdle() = 0;
  virtual void forceClose() = 0;
};

// Serialises a Response for the wire.
bhttp::response<bhttp::string_body> ToWire(Response& res, unsigned version, bool keepAlive) {
  bhttp::response<bhttp::string_body> out;
  out.version(version);
  out.result(static_cast<unsigned>(res.status));
  for (const auto& [name, value] : res.headers.items()) out.set(name, value);
  std::visit(
      [&](auto& content) {
        using T = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<T, boost::json::value>) {
          out.body() = json::WriteJson(content);
        } else if constexpr (std::is_same_v<T, std::monostate>) {
        } else {
          out.body() = std::move(content.bytes);
        }
      },
      res.content);
  out.keep_alive(keepAlive);
  if (res.status == 204 || res.status == 304)
    out.body().clear();  // no body and no Content-Length on these
  else
    out.prepare_payload();
  return out;
}

}  // namespace

struct HttpServer::Impl {
  explicit Impl(const Pipeline& p) : pipeline(p) {}

  const Pipeline& pipeline;
  ServerOptions options;
  // One context per I/O thread, each run by that thread alone: a connection
  // lives on one context, so its handlers never race and need no strand.
  // The acceptor lives on the first one.
  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
  std::size_t nextContext = 0;  // round-robin; touched by the acceptor's handlers only
  std::unique_ptr<net::thread_pool> workers;
  std::unique_ptr<ssl::context> tlsContext;
  std::optional<tcp::acceptor> acceptor;
  std::vector<std::thread> ioThreads;

  std::mutex mutex;
  std::condition_variable sessionsChanged;
  std::list<std::weak_ptr<SessionBase>> sessions;
  int sessionCount = 0;
  bool acceptPaused = false;
  std::atomic<bool> stopping{false};
  bool isListening = false;
  int boundPort = 0;

  void doAccept();
  void onAccept(beast::error_code ec, Socket socket);
  std::list<std::weak_ptr<SessionBase>>::iterator registerSession(const std::shared_ptr<SessionBase>& s);
  void sessionClosed(std::list<std::weak_ptr<SessionBase>>::iterator it);
};

namespace {

template <bool Tls>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Tls>> {
 public:
  using Stream = std::conditional_t<Tls, beast::ssl_stream<Socket>, Socket>;
  using Clock = std::chrono::steady_clock;

  Session(HttpServer::Impl& server, Socket socket)
      : server_(server), stream_(MakeStream(server, std::move(socket))), timer_(stream_.get_executor()) {}

  ~Session() override {
    if (registered_) server_.sessionClosed(self_);
  }

  void start() {
    self_ = server_.registerSession(this->shared_from_this());
    registered_ = true;
    auto& lowest = beast::get_lowest_layer(stream_);
    beast::error_code ec;
    auto remote = lowest.remote_endpoint(ec);
    if (!ec) clientAddress_ = remote.address().to_string();
    auto local = lowest.local_endpoint(ec);
    if (!ec) localAddress_ = local.address().to_string();
    // Each answer is written whole at once; nothing gains from Nagle's wait.
    lowest.set_option(tcp::no_delay(true), ec);
    net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] { self->begin(); });
  }

  void closeWhenIdle() override {
    net::post(stream_.get_executor(), [self = this->shared_from_this()] {
      self->closeAfterResponse_ = true;
      if (self->waitingForRequest_) self->closeSocket();
    });
  }

  void forceClose() override {
    net::post(stream_.get_executor(), [self = this->shared_from_this()] { self->closeSocket(); });
  }

 private:
  static Stream MakeStream(HttpServer::Impl& server, Socket socket) {
    if constexpr (Tls) {
      return Stream(std::move(socket), *server.tlsContext);
    } else {
      return Stream(std::move(socket));
    }
  }

  void begin() {
    if constexpr (Tls) {
      setDeadline(std::chrono::seconds(30));
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (ec) return self->closeSocket();  // plain HTTP or a bad client on the TLS port
                                self->readRequest();
                              });
    } else {
      readRequest();
    }
  }

  void readRequest() {
    if (closeAfterResponse_) return closeSocket();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.options.maxHeaderBytes));
    parser_->body_limit(server_.options.maxBodyBytes);
    waitingForRequest_ = true;
    setDeadline(server_.options.requestTimeout);
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    waitingForRequest_ = false;
    if (ec == bhttp::error::end_of_stream || ec == net::error::operation_aborted || closed_ ||
        ec == net::error::connection_reset || ec == net::error::eof || ec == ssl::error::stream_truncated)
      return closeSocket();
    if (ec == bhttp::error::header_limit) return replyAndClose(HttpError::HeaderFieldsTooLarge());
    if (ec == bhttp::error::body_limit) return replyAndClose(HttpError::PayloadTooLarge());
    if (ec) return replyAndClose(HttpError::BadRequest());

    Request request;
    auto& msg = parser_->get();
    request.method = std::string(msg.method_string());
    request.rawTarget = std::string(msg.target());
    SplitTarget(request.rawTarget, request.path, request.query);
    for (const auto& field : msg) request.headers.add(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(msg.body());
    request.clientAddress = clientAddress_;
    request.localAddress = localAddress_;
    version_ = msg.version();
    keepAlive_ = msg.keep_alive();
    liftDeadline();

    const Pipeline& pipeline = server_.pipeline;
    Router::Match match = pipeline.route(request);
    if (pipeline.isQuick(request, match)) {
      // Nothing on the way can wait: answer here, without the hop to a worker.
      Response response;
      pipeline.run(request, response, match);
      return writeResponse(response);
    }
    net::post(*server_.workers, [self = this->shared_from_this(), request = std::move(request),
                                 match = std::move(match)]() mutable {
      auto response = std::make_shared<Response>();
      self->server_.pipeline.run(request, *response, match);
      net::post(self->stream_.get_executor(), [self, response] { self->writeResponse(*response); });
    });
  }

  void writeResponse(Response& res) {
    const bool keepAlive = keepAlive_ && !closeAfterResponse_ && !server_.stopping;
    response_.emplace(ToWire(res, version_, keepAlive));
    setDeadline(server_.options.requestTimeout);
    bhttp::async_write(stream_, *response_,
                       [self = this->shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                         self->response_.reset();
                         if (ec || !keepAlive) return self->closeSocket();
                         self->readRequest();
                       });
  }

  // A request that cannot be read whole is answered without the pipeline.
  void replyAndClose(const HttpError& error) {
    closeAfterResponse_ = true;
    keepAlive_ = false;
    if (version_ == 0) version_ = 11;
    Response res = PlainResponse(error);
    writeResponse(res);
  }

  // The connection is cut at the deadline unless it is moved or lifted
  // first. Moving it is only a clock read: the timer is armed at most once
  // per deadline and, when it fires early, re-armed for the rest.
  void setDeadline(Clock::duration timeout) {
    deadline_ = Clock::now() + timeout;
    if (!timerArmed_ || deadline_ < timer_.expiry()) armTimer();
  }

  void liftDeadline() { deadline_ = Clock::time_point::max(); }

  void armTimer() {
    timerArmed_ = true;
    timer_.expires_at(deadline_);  // cancels a wait in progress: its handler sees operation_aborted
    // A weak reference: the timer alone does not keep a finished connection alive.
    timer_.async_wait([weak = this->weak_from_this()](beast::error_code ec) {
      if (auto self = weak.lock()) self->onTimer(ec);
    });
  }

  void onTimer(beast::error_code ec) {
    if (ec == net::error::operation_aborted || closed_) return;  // superseded by a newer wait, or done
    timerArmed_ = false;
    if (deadline_ == Clock::time_point::max()) return;  // lifted; the next deadline arms it again
    if (Clock::now() >= deadline_) return closeSocket();  // too slow: pending reads and writes are aborted
    armTimer();
  }

  void closeSocket() {
    if (closed_) return;
    closed_ = true;
    timer_.cancel();
    auto& lowest = beast::get_lowest_layer(stream_);
    beast::error_code ec;
    lowest.shutdown(tcp::socket::shutdown_both, ec);
    lowest.close(ec);
  }

  HttpServer::Impl& server_;
  Stream stream_;
  Timer timer_;
  Clock::time_point deadline_ = Clock::time_point::max();
  bool timerArmed_ = false;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::optional<bhttp::response<bhttp::string_body>> response_;
  std::list<std::weak_ptr<SessionBase>>::iterator self_;
  bool registered_ = false;
  std::string clientAddress_, localAddress_;
  unsigned version_ = 11;
  bool keepAlive_ = true;
  bool waitingForRequest_ = false;
  bool closeAfterResponse_ = false;
  bool closed_ = false;
};

}  // namespace

std::list<std::weak_ptr<SessionBase>>::iterator HttpServer::Impl::registerSession(
    const std::shared_ptr<SessionBase>& s) {
  std::lock_guard lock(mutex);
  ++sessionCount;
  return sessions.insert(sessions.end(), s);
}

void HttpServer::Impl::sessionClosed(std::list<std::weak_ptr<SessionBase>>::iterator it) {
  bool resume = false;
  {
    std::lock_guard lock(mutex);
    sessions.erase(it);
    --sessionCount;
    if (acceptPaused && !stopping && sessionCount < options.maxConnections) {
      acceptPaused = false;
      resume = true;
    }
  }
  sessionsChanged.notify_all();
  if (resume) net::post(*contexts.front(), [this] { doAccept(); });
}

void HttpServer::Impl::doAccept() {
  if (stopping || !acceptor || !acceptor->is_open()) return;
  auto& context = *contexts[nextContext++ % contexts.size()];
  acceptor->async_accept(context,
                         [this](beast::error_code ec, Socket socket) { onAccept(ec, std::move(socket)); });
}

void HttpServer::Impl::onAccept(beast::error_code ec, Socket socket) {
  if (stopping) return;
  if (!ec) {
    if (options.tls)
      std::make_shared<Session<true>>(*this, std::move(socket))->start();
    else
      std::make_shared<Session<false>>(*this, std::move(socket))->start();
  } else if (ec == net::error::operation_aborted) {
    return;
  }
  {
    // At the connection limit, stop accepting: new clients wait in the listen
    // queue until a connection closes.
    std::lock_guard lock(mutex);
    if (sessionCount >= options.maxConnections) {
      acceptPaused = true;
      return;
    }
  }
  doAccept();
}

HttpServer::HttpServer(const Pipeline& pipeline) : impl_(std::make_unique<Impl>(pipeline)) {}

HttpServer::~HttpServer() {
  if (listening()) {
    try {
      stop();
    } catch (...) {
    }
  }
}

bool HttpServer::listening() const { return impl_->isListening; }
int HttpServer::port() const { return impl_->boundPort; }

void HttpServer::start(const ServerOptions& options) {
  if (impl_->isListening) throw std::runtime_error("Horse already listening");
  auto& s = *impl_;
  s.options = options;
  // Cleared while `stopping` still holds: a connection that outlived the last
  // stop ends here and must not ask the old context to resume accepting.
  s.contexts.clear();
  s.stopping = false;
  s.nextContext = 0;
  const int ioThreads = std::max(1, options.ioThreads);
  for (int i = 0; i < ioThreads; ++i) s.contexts.push_back(std::make_unique<net::io_context>(1));

  if (options.tls) {
    s.tlsContext = std::make_unique<ssl::context>(ssl::context::tls_server);
    SSL_CTX_set_min_proto_version(s.tlsContext->native_handle(), TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(s.tlsContext->native_handle(), TLS1_2_VERSION);
    // Missing or bad files leave TLS on without a certificate: handshakes then fail.
    beast::error_code ec;
    s.tlsContext->use_certificate_chain_file(options.certificateFile, ec);
    s.tlsContext->use_private_key_file(options.privateKeyFile, ssl::context::pem, ec);
  }

  net::ip::address address = net::ip::address_v4::any();
  if (!options.host.empty()) {
    beast::error_code bad;
    address = net::ip::make_address(options.host, bad);
    if (bad) throw std::runtime_error("Endereço inválido para escutar: " + options.host);
  }
  tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
  s.acceptor.emplace(*s.contexts.front());
  s.acceptor->open(endpoint.protocol());
  s.acceptor->set_option(net::socket_base::reuse_address(true));
  beast::error_code ec;
  s.acceptor->bind(endpoint, ec);
  if (!ec) s.acceptor->listen(options.listenQueue, ec);
  if (ec) {
    s.acceptor.reset();
    throw std::runtime_error("Não foi possível abrir a porta " + std::to_string(options.port) + ": " + ec.message());
  }
  s.boundPort = s.acceptor->local_endpoint().port();

  s.workers = std::make_unique<net::thread_pool>(static_cast<std::size_t>(std::max(1, options.workerThreads)));
  for (auto& context : s.contexts) s.work.push_back(net::make_work_guard(*context));
  s.doAccept();
  for (auto& context : s.contexts) s.ioThreads.emplace_back([&context] { context->run(); });
  s.isListening = true;
}

void HttpServer::stop() {
  auto& s = *impl_;
  if (!s.isListening) throw std::runtime_error("Horse not listen");
  s.stopping = true;
  net::post(*s.contexts.front(), [&s] {
    beast::error_code ec;
    if (s.acceptor) s.acceptor->close(ec);
  });

  auto closeAll = [&s](bool force) {
    std::vector<std::shared_ptr<SessionBase>> live;
    {
      std::lock_guard lock(s.mutex);
      for (auto& weak : s.sessions)
        if (auto p = weak.lock()) live.push_back(std::move(p));
    }
    for (auto& p : live) force ? p->forceClose() : p->closeWhenIdle();
  };
  // Requests in flight finish and are answered; idle keep-alive connections close now.
  closeAll(false);
  {
    std::unique_lock lock(s.mutex);
    if (!s.sessionsChanged.wait_for(lock, std::chrono::seconds(30), [&s] { return s.sessionCount == 0; })) {
      lock.unlock();
      closeAll(true);
      lock.lock();
      s.sessionsChanged.wait_for(lock, std::chrono::seconds(5), [&s] { return s.sessionCount == 0; });
    }
  }
  s.workers->join();
  s.work.clear();
  for (auto& context : s.contexts) context->stop();
  for (auto& t : s.ioThreads) t.join();
  s.ioThreads.clear();
  s.acceptor.reset();
  s.workers.reset();
  s.isListening = false;
}

}  // namespace navro::http
