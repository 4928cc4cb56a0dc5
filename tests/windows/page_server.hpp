/*
 * Serves one fixed HTTP page on a loopback port that the system picks, so tests can point a
 * browser at a local address. The whole response is built once in the constructor. Each connection
 * reads until the blank line that ends the request headers, records the request path, writes the
 * page and closes. The port is known only after listen, so Url is meaningful only after
 * construction.
 */
#pragma once
// A web server on 127.0.0.1 inside the test process: every request gets the same
// small page with the given title.
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace fragolin::test {

class PageServer {
public:
    explicit PageServer(const QString& title, const QString& body = QString())
        : page_(Page(title, body)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    }

    QString Url(const QString& path = QStringLiteral("/")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    // The paths asked for, in order, as they came over the wire.
    QList<QByteArray> requestedPaths;

private:
    static QByteArray Page(const QString& title, const QString& body) {
        const QByteArray html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                               "<title>%1</title></head><body>%2</body></html>")
                                    .arg(title.toHtmlEscaped(), body)
                                    .toUtf8();
        // Content-Length counts the UTF-8 bytes of the page, not its characters, and Connection:
        // close matches the disconnect after each reply.
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
               QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
    }

    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Shared so that partial reads of one request add up across readyRead calls; the
            // second space-separated token of the request line, e.g. "/wiki/" from "GET /wiki/
            // HTTP/1.1", is the recorded path.
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n")) return;
                requestedPaths.append(request->split(' ').value(1));
                socket->write(page_);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QByteArray page_;
    QTcpServer server_;
};

}  // namespace fragolin::test
