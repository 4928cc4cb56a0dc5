"use strict";
// The chat page: every text from the server is put in as text (textContent), never as markup.
(function () {
  const STORE = "fragolin-dialog";
  const $ = (id) => document.getElementById(id);
  let dialog = null; // { id, partnerPrefix, botPrefix }
  let busy = false;

  function showMessage(text) {
    $("meldung").textContent = text || "";
    $("meldung").hidden = !text;
  }

  function addParagraph(className) {
    const p = document.createElement("p");
    p.className = className;
    $("verlauf").appendChild(p);
    return p;
  }

  function kindOf(line) {
    if (dialog && line.startsWith(dialog.partnerPrefix)) return "partner";
    if (dialog && line.startsWith(dialog.botPrefix)) return "bot";
    return "";
  }

  function addPage(url) {
    if (!/^https?:\/\//i.test(url)) return;
    const a = document.createElement("a");
    a.href = url;
    a.target = "_blank";
    a.rel = "noopener noreferrer";
    a.textContent = "Seite in neuem Tab öffnen: " + url;
    addParagraph("seite").appendChild(a);
  }

  function show(update) {
    if (update.omittedLines > 0) {
      addParagraph("hinweis").textContent = "(" + update.omittedLines +
        (update.omittedLines === 1 ? " frühere Zeile steht" : " frühere Zeilen stehen") + " in der Datei.)";
    }
    for (const line of update.lines) addParagraph(kindOf(line)).textContent = line;
    if (update.page) addPage(update.page);
    if (update.statistics) $("statistik").textContent = update.statistics;
    showMessage(update.messages.join(" "));
    $("verlauf").scrollTop = $("verlauf").scrollHeight;
    if (update.ended) finish();
  }

  async function call(method, path, body) {
    let response;
    try {
      response = await fetch(path, {
        method: method,
        headers: body ? { "Content-Type": "application/json" } : {},
        body: body ? JSON.stringify(body) : undefined,
        credentials: "same-origin",
      });
    } catch (e) {
      throw new Error("Der Server ist nicht erreichbar. Bitte versuche es gleich noch einmal.");
    }
    let data = null;
    try { data = await response.json(); } catch (e) { data = null; }
    if (!response.ok) {
      const error = new Error(data && data.error ? data.error : "Fehler " + response.status + " vom Server.");
      error.status = response.status;
      // A turn whose save failed still brings its lines.
      if (data && data.lines) error.update = data;
      throw error;
    }
    return data;
  }

  function open(started) {
    dialog = { id: started.id, partnerPrefix: started.partnerPrefix, botPrefix: started.botPrefix };
    sessionStorage.setItem(STORE, JSON.stringify(dialog));
    $("namensformular").hidden = true;
    $("dialog").hidden = false;
    $("verlauf").textContent = "";
    $("eingabe").disabled = false;
    $("beenden").disabled = false;
    $("neu").hidden = true;
    show(started);
    $("eingabe").focus();
  }

  function finish() {
    sessionStorage.removeItem(STORE);
    dialog = null;
    $("eingabe").disabled = true;
    $("beenden").disabled = true;
    $("neu").hidden = false;
    $("neu").focus();
  }

  async function guarded(work) {
    if (busy) return;
    busy = true;
    try {
      await work();
    } catch (error) {
      if (error.update && dialog) show(error.update);
      showMessage(error.message);
      if (error.status === 404 && dialog) finish();
    } finally {
      busy = false;
    }
  }

  $("namensformular").addEventListener("submit", (event) => {
    event.preventDefault();
    guarded(async () => {
      const name = $("name").value;
      open(await call("POST", "/api/dialogs", { name: name }));
    });
  });

  $("eingabeformular").addEventListener("submit", (event) => {
    event.preventDefault();
    if (!dialog) return;
    guarded(async () => {
      const update = await call("POST", "/api/dialogs/" + dialog.id + "/lines", { line: $("eingabe").value });
      $("eingabe").value = "";
      show(update);
      if (!update.ended) $("eingabe").focus();
    });
  });

  $("beenden").addEventListener("click", () => {
    if (!dialog) return;
    guarded(async () => show(await call("DELETE", "/api/dialogs/" + dialog.id)));
  });

  $("neu").addEventListener("click", () => {
    showMessage("");
    $("dialog").hidden = true;
    $("namensformular").hidden = false;
    $("statistik").textContent = "Bei jeder falschen Antwort des Programms erhältst du 1 €!";
    $("name").focus();
  });

  // After a reload the dialog goes on where it was.
  const stored = sessionStorage.getItem(STORE);
  if (stored) {
    const saved = JSON.parse(stored);
    guarded(async () => {
      try {
        const update = await call("GET", "/api/dialogs/" + saved.id);
        open(Object.assign({}, saved, update));
      } catch (error) {
        // Only a dialog that is gone is forgotten; one refused for now is tried at the next reload.
        if (error.status === 404) sessionStorage.removeItem(STORE);
        throw error;
      }
    });
  }
})();
