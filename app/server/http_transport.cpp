#include "app/server/http_transport.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <array>
#include <unordered_map>
#include <utility>

namespace fragolin {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

// A connection refused or answered with an error is read a little longer before it is
// closed, so that the client, still sending, sees the answer instead of a reset.
constexpr std::chrono::seconds kLingerTime{1};
constexpr std::size_t kLingerChunk = 4096;
// After the handle table was found full, accepting waits this long before it tries again.
constexpr std::chrono::milliseconds kAcceptPause{100};

// An IPv4 peer reached through an IPv6 socket is named by its IPv4 address.
std::string AddressText(const tcp::endpoint& endpoint) {
    const asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

// Request bodies are taken as sent: a compressed body is refused, never unpacked.
bool IsEncoded(const HttpRequest& head) {
    const auto encoding = head.find(http::field::content_encoding);
    return encoding != head.end() && !beast::iequals(encoding->value(), "identity");
}

std::optional<HttpStatus> RefusalFor(const ErrorCode& error) {
    if (error == http::error::body_limit || error == http::error::buffer_overflow) return HttpStatus::payload_too_large;
    if (error == http::error::header_limit) return HttpStatus::request_header_fields_too_large;
    if (error.category() == http::make_error_code(http::error::bad_target).category() && error != http::error::end_of_stream &&
        error != http::error::partial_message) {
        return HttpStatus::bad_request;
    }
    return std::nullopt;  // closed, timed out or broken: nobody to answer
}

}  // namespace

class HttpTransport::Impl {
public:
    Impl(HttpRoutes& routes, FileHandles& handles, HttpLimits limits)
        : routes_(routes), handles_(handles), limits_(limits), acceptor_(io_), acceptPause_(io_), stopTimer_(io_),
          workers_(limits.workers) {}

    std::optional<int> Bind(const std::string& host, int port);
    void Run();
    void Stop();

private:
    class Connection;
    void Accept();
    void Admit(tcp::socket socket);
    void Forget(Connection* connection);
    void CloseAll();

    HttpRoutes& routes_;
    FileHandles& handles_;
    HttpLimits limits_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    asio::steady_timer acceptPause_;
    asio::steady_timer stopTimer_;
    asio::thread_pool workers_;
    // Touched on the I/O thread only.
    std::unordered_map<Connection*, std::weak_ptr<Connection>> open_;
    bool stopping_ = false;
};

// One client connection: reads a request within the limits and deadlines, has it
// answered, writes the answer in one piece, and waits for the next.
class HttpTransport::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
    // counted: holds a file handle of the budget and a place among the open connections.
    Connection(Impl& owner, tcp::socket socket, bool counted)
        : owner_(owner), stream_(std::move(socket)), counted_(counted), buffer_(2 * owner.limits_.headBytes) {
        ErrorCode ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        const tcp::endpoint peer = stream_.socket().remote_endpoint(ignored);
        peer_ = ignored ? std::string() : AddressText(peer);
    }

    void Start() { ReadHead(); }
    void Refuse(HttpStatus status) { Answer(owner_.routes_.Refusal(status), true); }

    // At a stop: a connection that is not being answered is closed at once.
    void Stop() {
        if (!answering_) Close();
    }

    void Close() {
        if (closed_) return;
        closed_ = true;
        ErrorCode ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
        if (counted_) owner_.handles_.Give(1);
        owner_.Forget(this);
    }

private:
    void ReadHead() {
        if (buffer_.size() == 0) buffer_.shrink_to_fit();  // an idle connection holds no buffer
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(owner_.limits_.headBytes));
        parser_->body_limit(owner_.limits_.bodyBytes);
        stream_.expires_after(owner_.limits_.deadlines.head);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](ErrorCode error, std::size_t) { self->OnHead(error); });
    }

    void OnHead(const ErrorCode& error) {
        if (error) return Fail(error);
        if (IsEncoded(parser_->get())) return Answer(owner_.routes_.Refusal(HttpStatus::unsupported_media_type), true);
        if (parser_->is_done()) return Dispatch();
        stream_.expires_after(owner_.limits_.deadlines.body);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](ErrorCode error, std::size_t) {
            if (error) return self->Fail(error);
            self->Dispatch();
        });
    }

    void Fail(const ErrorCode& error) {
        const std::optional<HttpStatus> refusal = RefusalFor(error);
        if (refusal && !closed_) return Answer(owner_.routes_.Refusal(*refusal), true);
        Close();
    }

    void Dispatch() {
        answering_ = true;
        stream_.expires_never();
        HttpRequest request = parser_->release();
        parser_.reset();
        keepAlive_ = request.keep_alive();
        std::variant<HttpResponse, HttpRoutes::Job> routed = owner_.routes_.Route(std::move(request), peer_);
        if (auto* response = std::get_if<HttpResponse>(&routed)) return Answer(std::move(*response), false);
        // The job's answer comes back to the I/O thread; until then the I/O loop stays.
        asio::post(owner_.workers_, [self = shared_from_this(), job = std::move(std::get<HttpRoutes::Job>(routed)),
                                     work = asio::make_work_guard(owner_.io_)]() mutable {
            HttpResponse response = job();
            asio::post(self->stream_.get_executor(),
                       [self, response = std::move(response)]() mutable { self->Answer(std::move(response), false); });
        });
    }

    // Header and body go out in one write; TCP_NODELAY sends them without waiting.
    void Answer(HttpResponse response, bool thenClose) {
        if (closed_) return;
        answering_ = true;
        const bool keepAlive = keepAlive_ && !thenClose && !owner_.stopping_;
        response_ = std::move(response);
        response_.keep_alive(keepAlive);
        response_.prepare_payload();
        stream_.expires_after(owner_.limits_.deadlines.write);
        http::async_write(stream_, response_, [self = shared_from_this(), keepAlive, thenClose](ErrorCode error, std::size_t) {
            self->response_ = {};
            self->answering_ = false;
            if (error || self->owner_.stopping_) return self->Close();
            if (thenClose) return self->Linger();
            if (!keepAlive) return self->Close();
            self->ReadHead();
        });
    }

    // Sends nothing more and reads what the client still sends, for a moment, into a
    // small scratch area that is thrown away.
    void Linger() {
        ErrorCode ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        buffer_.shrink_to_fit();
        stream_.expires_after(kLingerTime);
        DrainSome();
    }

    void DrainSome() {
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](ErrorCode error, std::size_t) {
            if (error) return self->Close();
            self->DrainSome();
        });
    }

    Impl& owner_;
    beast::tcp_stream stream_;
    bool counted_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpResponse response_;
    std::string peer_;
    std::array<char, kLingerChunk> scratch_{};
    bool keepAlive_ = false;
    bool answering_ = false;
    bool closed_ = false;
};

std::optional<int> HttpTransport::Impl::Bind(const std::string& host, int port) {
    ErrorCode error;
    const asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, error);
    if (error) return std::nullopt;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) return std::nullopt;
    return acceptor_.local_endpoint().port();
}

void HttpTransport::Impl::Run() {
    Accept();
    io_.run();
    workers_.join();
}

void HttpTransport::Impl::Accept() {
    acceptor_.async_accept([this](ErrorCode error, tcp::socket socket) {
        if (stopping_ || error == asio::error::operation_aborted) return;
        if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space) {
            // The handle table is full: try again in a moment instead of spinning.
            acceptPause_.expires_after(kAcceptPause);
            return acceptPause_.async_wait([this](ErrorCode) { Accept(); });
        }
        if (!error) Admit(std::move(socket));
        Accept();
    });
}

// Beyond the connection cap or the handle budget the client learns at once that the
// server is busy, and the connection is closed.
void HttpTransport::Impl::Admit(tcp::socket socket) {
    const bool counted = open_.size() < limits_.connections && handles_.Take(1);
    auto connection = std::make_shared<Connection>(*this, std::move(socket), counted);
    open_.emplace(connection.get(), connection);
    if (counted) {
        connection->Start();
    } else {
        connection->Refuse(HttpStatus::service_unavailable);
    }
}

void HttpTransport::Impl::Forget(Connection* connection) {
    open_.erase(connection);
    if (stopping_ && open_.empty()) stopTimer_.cancel();  // nothing left to wait for
}

void HttpTransport::Impl::Stop() {
    asio::post(io_, [this] {
        if (stopping_) return;
        stopping_ = true;
        ErrorCode ignored;
        acceptor_.close(ignored);
        acceptPause_.cancel();
        for (const auto& [raw, weak] : std::unordered_map(open_)) {
            if (const auto connection = weak.lock()) connection->Stop();
        }
        if (open_.empty()) return;
        stopTimer_.expires_after(limits_.deadlines.stop);
        stopTimer_.async_wait([this](ErrorCode) { CloseAll(); });
    });
}

// The stop deadline has passed: no answer is waited for any longer.
void HttpTransport::Impl::CloseAll() {
    for (const auto& [raw, weak] : std::unordered_map(open_)) {
        if (const auto connection = weak.lock()) connection->Close();
    }
}

HttpTransport::HttpTransport(HttpRoutes& routes, FileHandles& handles, HttpLimits limits)
    : impl_(std::make_unique<Impl>(routes, handles, limits)) {}

HttpTransport::~HttpTransport() = default;

std::optional<int> HttpTransport::Bind(const std::string& host, int port) { return impl_->Bind(host, port); }

void HttpTransport::Run() { impl_->Run(); }

void HttpTransport::Stop() { impl_->Stop(); }

}  // namespace fragolin
