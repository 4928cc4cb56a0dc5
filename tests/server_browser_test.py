#!/usr/bin/env python3
"""The chat page in headless Chromium, driven by keyboard only on a phone-sized screen:
a name, turns with umlauts, arithmetic, an article link, the statistics, a hostile line
shown as text, a line that is too long, goodbye. Skipped (status 77) only when Chromium
cannot start here.

  server_browser_test.py PATH/TO/fragolin
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SKIP = 77
HOSTILE = "<img src=x onerror=alert(1)>"


def start_server(binary, work):
    server = subprocess.Popen([binary, "--serve", "127.0.0.1:0"], cwd=work,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    match = re.search(r"http://127\.0\.0\.1:\d+/", line)
    if not match:
        server.kill()
        sys.exit("the server did not start: " + line + server.stderr.read())
    return server, match.group(0)


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=390,844", "--user-data-dir=" + profile]:
        options.add_argument(argument)
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    try:
        return webdriver.Chrome(service=Service(driver_path), options=options)
    except (WebDriverException, OSError) as error:
        print("SKIP: Chromium cannot start here, the browser test is skipped: %s" % str(error).strip())
        sys.exit(SKIP)


class Page:
    def __init__(self, browser):
        self.browser = browser
        self.wait = WebDriverWait(browser, 15)

    def type(self, text):
        """Types into whatever has the focus, then Enter: the keyboard alone."""
        self.browser.switch_to.active_element.send_keys(text + Keys.ENTER)

    def lines(self):
        return [p.get_attribute("textContent") for p in self.browser.find_elements(By.CSS_SELECTOR, "#verlauf p")]

    def wait_for_line(self, line):
        self.wait.until(lambda _: line in self.lines(), "no line " + repr(line) + " in " + repr(self.lines()))

    def text_of(self, element_id):
        return self.browser.find_element(By.ID, element_id).get_attribute("textContent")

    def wait_for_message(self, part):
        self.wait.until(lambda _: part in self.text_of("meldung"), "no message " + repr(part))


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def dialog(page, url):
    page.browser.get(url)
    page.type("Jürgen")
    page.wait_for_line("Hallo Jürgen. Ich bin Fragolin, Konrads intelligentes Programm.")
    check(page.browser.switch_to.active_element.get_attribute("id") == "eingabe", "the input line has the focus")

    page.type("Ich heiße Jürgen und wohne in Köln.")
    page.wait_for_line("Jürgen: Ich heiße Jürgen und wohne in Köln.")

    page.type("Was ist 3 plus 4?")
    page.wait_for_line("Fragolin: 3 plus 4 ergibt sieben.")

    page.type("Wer war Gödel?")
    page.wait.until(lambda b: b.find_elements(By.CSS_SELECTOR, "#verlauf a"), "no article link")
    link = page.browser.find_element(By.CSS_SELECTOR, "#verlauf a")
    check(link.get_attribute("href") == "https://de.wikipedia.org/wiki/G%C3%B6del", "article address")
    check(link.get_attribute("target") == "_blank", "the article opens in a new tab")
    check("noopener" in link.get_attribute("rel"), "the article gets no handle on the chat page")
    check(page.text_of("statistik").startswith("Fragen: zwei,  Antworten: "), "statistics: " + page.text_of("statistik"))

    page.type(HOSTILE)
    page.wait_for_line("Jürgen: " + HOSTILE)
    check(not page.browser.find_elements(By.TAG_NAME, "img"), "the hostile line became markup")
    try:
        page.browser.switch_to.alert
        raise AssertionError("the hostile line ran a script")
    except NoAlertPresentException:
        pass

    page.browser.execute_script("document.getElementById('eingabe').value = 'a'.repeat(1001)")
    page.type("")
    page.wait_for_message("Die Zeile ist zu lang: höchstens 1000 Zeichen.")

    page.browser.execute_script("document.getElementById('eingabe').value = ''")
    page.type("Tschüss")
    page.wait.until(lambda _: page.lines()[-1].startswith("Fragolin: ") and page.lines()[-1].endswith("Tschüss!"),
                    "no goodbye in " + repr(page.lines()[-3:]))
    page.wait_for_message("Dialog wird als Datei Jürgen.txt gespeichert.")
    check(not page.browser.find_element(By.ID, "eingabe").is_enabled(), "the input line is closed")
    check(page.browser.switch_to.active_element.get_attribute("id") == "neu", "the new-dialog button has the focus")
    width = page.browser.execute_script("return [document.documentElement.scrollWidth, window.innerWidth]")
    check(width[0] <= width[1], "the page fits a phone screen: %r" % width)


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="fragolin-browser-") as temp:
        work = pathlib.Path(temp, "work")
        work.mkdir()
        server, url = start_server(binary, work)
        try:
            browser = start_browser(str(pathlib.Path(temp, "profile")))
            try:
                dialog(Page(browser), url)
            finally:
                browser.quit()
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=30)
        transcript = (work / "Jürgen.txt").read_bytes().decode("cp1252")
        check("Jürgen: " + HOSTILE in transcript, "the hostile line is saved as typed")
        check(transcript.rstrip("\r\n").endswith("Tschüss!"), "the transcript ends with goodbye")
    print("browser test passed")


if __name__ == "__main__":
    main()
