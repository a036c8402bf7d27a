"""The operator's page in a real browser: Debian's Chromium, headless, driven through its
chromedriver named by its path (nothing is fetched, nothing goes online).

desk_page.py BASE OPERATOR PASSWORD SHOTS_DIR CASH_ID CARD_ID HELD_ID
Exits non-zero with the first thing that is not as it should be."""
import os
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

base, operator, password, shots, cash, card, held = sys.argv[1:8]
os.makedirs(shots, exist_ok=True)
profiles = tempfile.mkdtemp()


def check(ok, what):
    if not ok:
        raise SystemExit("FAIL: " + what)


def browser(width=1000, height=1300):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
              "--disable-default-apps", "--disable-sync", "--no-first-run", "--disable-extensions",
              "--disable-domain-reliability", "--disable-client-side-phishing-detection", "--metrics-recording-only",
              "--no-default-browser-check", "--hide-scrollbars", f"--window-size={width},{height}",
              "--user-data-dir=" + tempfile.mkdtemp(dir=profiles)):
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")  # Chromium's sandbox will not start as root
    return webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=o)


def shot(b, name):
    b.save_screenshot(os.path.join(shots, name + ".png"))


def loaded(b, old):
    """Waits until the page `old` belonged to is gone and the next one is whole."""
    def gone(_):
        try:
            old.is_enabled()
            return False
        except WebDriverException:  # stale, or (mid-navigation) no longer in any document
            return True

    WebDriverWait(b, 20).until(gone)
    WebDriverWait(b, 20).until(lambda d: d.execute_script("return document.readyState") == "complete")


def press(b, element_id):
    """Clicks and waits for the page the click loads."""
    old = b.find_element(By.TAG_NAME, "html")
    b.find_element(By.ID, element_id).click()
    loaded(b, old)


def text(b, css):
    return b.find_element(By.CSS_SELECTOR, css).text


def no_script_ran(b):
    check(not b.find_elements(By.TAG_NAME, "script"), "a page holds a script element")
    check(b.execute_script("return window.hexdeskHacked === undefined"), "injected script ran")
    try:
        b.switch_to.alert
        raise SystemExit("FAIL: an alert opened")
    except NoAlertPresentException:
        pass


def fetch(path, data=None, cookie=None, raw=None):
    """(status, body) of a plain request, outside the browser."""
    body = raw if raw is not None else (urllib.parse.urlencode(data).encode() if data is not None else None)
    req = urllib.request.Request(base + path, data=body)
    if cookie:
        req.add_header("Cookie", "hexdesk_session=" + cookie)
    opener = urllib.request.build_opener(NoRedirect)
    try:
        with opener.open(req, timeout=20) as r:
            return r.status, r.read().decode(errors="replace")
    except urllib.error.HTTPError as e:
        return e.code, e.read().decode(errors="replace")


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args):
        return None


def open_request(b, kind, request_id):
    """Finds the request in the list filtered by its kind and state, and opens it."""
    b.get(base + "/desk/")
    Select(b.find_element(By.ID, "kind")).select_by_value(kind)
    Select(b.find_element(By.ID, "state")).select_by_value("received")
    press(b, "filter")
    rows = [a for a in b.find_elements(By.CSS_SELECTOR, "#requests a") if a.text == request_id]
    check(rows, "the list of received %s requests does not show %s" % (kind, request_id))
    old = b.find_element(By.TAG_NAME, "html")
    rows[0].click()
    loaded(b, old)


b = browser()
try:
    # Without a login every page is the login page.
    b.get(base + "/desk/")
    check(b.title.startswith("Log in"), "the page without a login is not the login page: " + b.title)
    shot(b, "login")
    b.find_element(By.ID, "name").send_keys(operator)
    b.find_element(By.ID, "password").send_keys("not the password")
    press(b, "logIn")
    check("wrong operator name or password" in text(b, "#refused"), "a wrong password is not refused with why")
    time.sleep(0.3)  # a failure makes this address wait a quarter of a second
    b.find_element(By.ID, "name").send_keys(operator)
    b.find_element(By.ID, "password").send_keys(password)
    press(b, "logIn")
    check(b.title.startswith("Requests"), "logging in does not open the requests: " + b.title)
    session = b.get_cookie("hexdesk_session")
    check(session and session["httpOnly"] and session["secure"] and session.get("sameSite") == "Strict",
          "the session cookie is not HttpOnly, Secure and SameSite=Strict: %r" % session)
    shot(b, "requests")

    # The game's cash request: found by its kind, approved, then paid.
    open_request(b, "cash", cash)
    check(cash in b.title, "the cash request's page is not its own")
    check("Daily" in text(b, "#evidence"), "the request's evidence is not shown")
    shot(b, "request")
    press(b, "approve")
    check("approved by " + operator in text(b, "#done"), "approve did not say it was done")
    press(b, "paid")
    check("paid by " + operator in text(b, "#done"), "paid did not say it was done")
    history = text(b, "#history")
    check("approved " + operator in history and "paid " + operator in history, "the history lacks who: " + history)

    # The gift card: refused with a note that holds markup. It is kept as words and shown as words.
    open_request(b, "giftCard", card)
    check(card in b.title, "the gift card's page is not its own")
    note = "Not this time <script>window.hexdeskHacked=1</script><img src=x onerror=\"window.hexdeskHacked=1\">"
    b.find_element(By.ID, "note").send_keys(note)
    press(b, "refuse")
    check("refused by " + operator in text(b, "#done"), "refuse did not say it was done")
    check(note in text(b, "#history"), "the note is not shown as the words written")
    no_script_ran(b)
    shot(b, "refused")

    # The held request the forged records made: its reasons.
    b.get(base + "/desk/request/" + held)
    check(text(b, "#reasons"), "a held request shows no reasons")
    shot(b, "held")

    # The reward document: a broken one is refused with its line and never served.
    served = fetch("/config/reward.xml")[1]
    b.get(base + "/desk/documents/reward")
    shot(b, "reward")
    area = b.find_element(By.ID, "text")
    good = area.get_attribute("value")
    broken = good.replace("</config>", "<oops></config>", 1).replace("<oops>", "<oops>\n", 1)
    b.execute_script("arguments[0].value = arguments[1]", area, broken)
    press(b, "save")
    findings = text(b, "#findings")
    check("line " in findings and "error" in findings, "a broken document is not refused with its line: " + findings)
    check("not saved" in text(b, "#refused"), "the refusal does not say it was not saved")
    shot(b, "reward-refused")
    check(fetch("/config/reward.xml")[1] == served, "a broken document was served")
    edited = good.replace("<config", "<!-- tuned from the desk's page -->\n<config", 1)
    area = b.find_element(By.ID, "text")
    b.execute_script("arguments[0].value = arguments[1]", area, edited)
    press(b, "check")
    press(b, "saveAnyway" if b.find_elements(By.ID, "saveAnyway") else "save")
    check("Saved by " + operator in text(b, "#saved"), "a sound document was not saved")
    check(fetch("/config/reward.xml")[1] == edited, "the saved document is not the one served")
    b.get(base + "/desk/documents/remote")
    shot(b, "remote")
    b.get(base + "/desk/contacts")
    contacts = text(b, "#contacts")
    check("<script>window.hexdeskHacked=1</script>where is my cash?" in contacts and "Hello <b>desk</b>" in contacts,
          "the contact message is not shown as the words written: " + contacts)
    no_script_ran(b)
    shot(b, "contacts")

    # Hostile input on every form and parameter, outside the browser with the session's cookie.
    cookie = session["value"]
    for query in ("?install=%27%20OR%201%3D1%20--", "?state=held%27%3B%20DROP%20TABLE%20requests%3B--",
                  "?kind=%3Cscript%3E", "?from=2024-01-01%27", "?page=-1", "?page=99999999999"):
        status, body = fetch("/desk/" + query, cookie=cookie)
        check(status == 400 and "nothing was looked up" in body, "a hostile filter %s was not refused: %d" % (query, status))
        check("<script>" not in body, "a hostile filter is written back unescaped")
    status, body = fetch("/desk/request/" + held + "/approve", {"csrf": "0" * 64}, cookie)
    check(status == 403 and "CSRF" in body, "a forged CSRF token was not refused with why: %d" % status)
    status, body = fetch("/desk/request/" + held + "/approve", {}, cookie)
    check(status == 403 and "CSRF" in body, "a change without a CSRF token was not refused: %d" % status)
    status, body = fetch("/desk/documents/reward", {"action": "save", "text": "<config/>"}, cookie)
    check(status == 403 and fetch("/config/reward.xml")[1] == edited, "a document saved without a CSRF token")
    status, body = fetch("/desk/request/" + held + "/approve", {"csrf": "0" * 64})
    check(status == 403 and "not logged in" in body, "a change without a session was not refused with why")
    status, body = fetch("/desk/documents/reward", raw=b"text=" + b"x" * 200000, cookie=cookie)
    check(status == 413 and "larger than 64 KiB" in body, "a huge body was not refused with why: %d" % status)
    csrf = b.find_element(By.NAME, "csrf").get_attribute("value")
    status, body = fetch("/desk/request/" + held + "/refuse", {"csrf": csrf, "note": "x" * 600}, cookie)
    check(status == 409 and "longer than 500" in body, "an overlong note was not refused with why: %d" % status)
    status, body = fetch("/desk/request/" + held + "/refuse", {"csrf": csrf, "note": ""}, cookie)
    check(status == 409 and "needs a note" in body, "a refusal without a note was not refused with why: %d" % status)
    status, body = fetch("/desk/request/%3Cscript%3E", cookie=cookie)
    check(status == 400 and "<script>" not in body, "a hostile request id was not refused: %d" % status)
    status, body = fetch("/desk/login", {"name": "' OR '1'='1", "password": "' OR '1'='1"})
    check(status == 401 and "wrong operator name or password" in body, "SQL in the login was not refused: %d" % status)
    status, body = fetch("/desk/login", {"name": operator, "password": password})
    check(status == 429 and "try again in" in body, "a login right after a failure was not made to wait: %d" % status)
    b.get(base + "/desk/request/" + held)
    check("held" in text(b, "main"), "the held request changed under hostile posts")

    # A second browser, never logged in, gets the login page and nothing else.
    other = browser(412, 915)
    try:
        for path in ("/desk/", "/desk/request/" + cash, "/desk/documents/reward", "/desk/contacts"):
            other.get(base + path)
            check(other.title.startswith("Log in") and cash not in other.page_source,
                  "a browser without a login saw " + path)
    finally:
        other.quit()

    # The phone's width.
    b.set_window_size(412, 915)
    b.get(base + "/desk/")
    shot(b, "requests-phone")

    # Logging out ends the session for every copy of its cookie.
    press(b, "logout")
    check(b.title.startswith("Log in"), "logging out does not return to the login page")
    check(fetch("/desk/", cookie=cookie)[0] == 303, "the session still works after logging out")
finally:
    b.quit()
print("PASS: the operator's page in Chromium")
