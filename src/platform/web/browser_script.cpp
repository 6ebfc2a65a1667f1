/*
 * A JavaScript helper that the Browser view adds to its pages and then calls as window.__vel
 * members, passing arguments as string literals or numbers. It makes getElementById ignore case,
 * and it models the program's text ranges as DOM ranges kept in an array whose index is the handle
 * returned to C++. Selection, search, paste, line-break and control-object calls all act on those
 * kept ranges and the page's live selection. Body reads rewrite relative "file:" addresses as
 * absolute ones, and they reveal hidden blocks only for the moment they are read.
 */
#include "platform/web/browser_script.h"

namespace velmora::web {

// The window.__vel check keeps a second run in the same page from patching getElementById twice.
// Handles are never removed from ranges, and a new page starts a new array, which is why Browser
// also checks its page serial before using one. In findText, the text of all non-script, non-style
// text nodes is joined and searched in lower case from the range's start index. A match must end
// by the range's end, so with nodes "ab" and "Cd", finding "bc" at index 1 spans both nodes.
// bodyText restores the hidden elements' inline display values in reverse order.
const char* const kPageHelperScript = R"JS(
(function () {
  'use strict';
  if (window.__vel) return;

  // Element ids are matched without regard to case, as the pages' own
  // scripts expect (a button may ask for "OBV" where the block is "Obv").
  var exactById = Document.prototype.getElementById;
  function byId(doc, id) {
    var e = exactById.call(doc, id);
    if (e) return e;
    var want = String(id).toLowerCase();
    var all = doc.querySelectorAll('[id]');
    for (var i = 0; i < all.length; i++)
      if (all[i].id.toLowerCase() === want) return all[i];
    return null;
  }
  Document.prototype.getElementById = function (id) { return byId(this, id); };

  // Elements that are selected as a whole object rather than as text.
  var CONTROL = { IMG: 1, TABLE: 1, HR: 1, INPUT: 1, BUTTON: 1, SELECT: 1,
                  TEXTAREA: 1, OBJECT: 1, EMBED: 1, IFRAME: 1 };

  function selectionRange() {
    var s = window.getSelection();
    return s && s.rangeCount ? s.getRangeAt(0) : null;
  }
  function controlElement() {
    var r = selectionRange();
    if (!r || r.startContainer !== r.endContainer || r.endOffset !== r.startOffset + 1 ||
        r.startContainer.nodeType !== 1) return null;
    var n = r.startContainer.childNodes[r.startOffset];
    return n && n.nodeType === 1 && CONTROL[n.tagName.toUpperCase()] ? n : null;
  }
  function selectNode(n) {
    var r = document.createRange();
    r.selectNode(n);
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
  }

  // A click on a picture or on a table's frame in an editable page selects
  // it as an object.
  window.addEventListener('click', function (e) {
    var t = e.target;
    if (!t || t.nodeType !== 1 || !t.parentNode || !t.parentNode.isContentEditable) return;
    var tag = t.tagName.toUpperCase();
    if (tag === 'IMG' || tag === 'TABLE') selectNode(t);
  }, true);

  function textNodes(root) {
    var out = [];
    var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) {
        var p = n.parentNode && n.parentNode.nodeName;
        return p === 'SCRIPT' || p === 'STYLE' ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT;
      }
    });
    for (var n = w.nextNode(); n; n = w.nextNode()) out.push(n);
    return out;
  }
  // The box a range takes on the screen; for a collapsed range that has
  // none, the box of the character before it; null when neither has one.
  function rangeBox(r) {
    function first(rects) {
      for (var i = 0; i < rects.length; i++)
        if (rects[i].width || rects[i].height) return rects[i];
      return null;
    }
    var box = first(r.getClientRects());
    if (box || !r.collapsed || r.startContainer.nodeType !== 3 || r.startOffset === 0) return box;
    var before = document.createRange();
    before.setStart(r.startContainer, r.startOffset - 1);
    before.setEnd(r.startContainer, r.startOffset);
    return first(before.getClientRects());
  }
  // Index of a range boundary in the text of the nodes put together.
  function pointIndex(nodes, container, offset) {
    var probe = document.createRange();
    probe.setStart(container, offset);
    var idx = 0;
    for (var i = 0; i < nodes.length; i++) {
      var n = nodes[i];
      if (n === container) return idx + offset;
      if (probe.comparePoint(n, 0) >= 0) return idx;
      idx += n.data.length;
    }
    return idx;
  }
  function nodeAt(nodes, idx, preferNext) {
    var base = 0;
    for (var i = 0; i < nodes.length; i++) {
      var len = nodes[i].data.length;
      if (preferNext ? idx < base + len : idx <= base + len) return [nodes[i], idx - base];
      base += len;
    }
    var last = nodes[nodes.length - 1];
    return [last, last.data.length];
  }

  // A selection that covers the whole text of formatting mark-up around it
  // (a bold word selected) takes that mark-up in, so its HTML text shows it
  // and pasting over it replaces it.
  var INLINE = { B: 1, I: 1, U: 1, S: 1, STRIKE: 1, STRONG: 1, EM: 1, FONT: 1, SPAN: 1,
                 SUB: 1, SUP: 1, A: 1, BIG: 1, SMALL: 1 };
  function holdsContent(range) {
    return range.toString() !== '' ||
        range.cloneContents().querySelector('img,br,hr,table,input,embed,object') !== null;
  }
  function widen(r, root) {
    if (r.collapsed) return r;
    var n = r.commonAncestorContainer;
    if (n.nodeType !== 1) n = n.parentNode;
    while (n && n !== root && root.contains(n) && INLINE[n.tagName.toUpperCase()]) {
      var before = document.createRange(), after = document.createRange();
      before.setStart(n, 0);
      before.setEnd(r.startContainer, r.startOffset);
      after.setStart(r.endContainer, r.endOffset);
      after.setEnd(n, n.childNodes.length);
      if (holdsContent(before) || holdsContent(after)) break;
      r.selectNode(n);
      n = n.parentNode;
    }
    return r;
  }

  // A text range: a DOM range within a root element.
  var ranges = [];
  // The kept range collapses after the node (at its start without one); a
  // range over the selection moves the page's caret there too.
  function caretAfter(t, node) {
    var r = t.range;
    if (node) r.setStartAfter(node);
    r.collapse(true);
    if (t.fromSelection) {
      var s = window.getSelection();
      s.removeAllRanges();
      s.addRange(r.cloneRange());
    }
  }
  function keep(range, root, fromSelection) {
    ranges.push({ range: range, root: root, fromSelection: fromSelection });
    return ranges.length - 1;
  }
  function get(h) { return ranges[h] || null; }

  function htmlOf(fragment) {
    var d = document.createElement('div');
    d.appendChild(fragment);
    return d.innerHTML;
  }

  // Page-relative addresses of the body as absolute "file:" addresses, the
  // way callers read pictures and sounds back; percent escapes decoded.
  function absoluteBody() {
    var b = document.body;
    if (!b) return null;
    var base = document.baseURI || '';
    if (base.indexOf('file:') !== 0) return b.innerHTML;
    var c = b.cloneNode(true);
    var names = ['src', 'href', 'background'];
    var all = c.querySelectorAll('[src],[href],[background]');
    for (var i = 0; i < all.length; i++) {
      for (var k = 0; k < names.length; k++) {
        var v = all[i].getAttribute(names[k]);
        if (v === null || v === '' || v.charAt(0) === '#') continue;
        var u;
        try { u = new URL(v, base); } catch (e) { continue; }
        if (u.protocol !== 'file:') continue;
        var text = u.href;
        try { text = decodeURI(text); } catch (e) {}
        all[i].setAttribute(names[k], text);
      }
    }
    return c.innerHTML;
  }

  window.__vel = {
    bodyHtml: absoluteBody,
    setBodyHtml: function (html) {
      if (!document.body) return false;
      document.body.innerHTML = html;
      return true;
    },
    // The body's text with the blocks hidden by "display: none" included
    // (a question's hint is such a block): they are shown only while the
    // text is read, so nothing is painted meanwhile.
    bodyText: function () {
      if (!document.body) return null;
      var shown = [];
      var all = document.body.getElementsByTagName('*');
      for (var i = 0; i < all.length; ++i) {
        if (/^(STYLE|SCRIPT|NOSCRIPT|TEMPLATE|HEAD|TITLE|META|LINK)$/.test(all[i].tagName)) continue;
        if (window.getComputedStyle(all[i]).display !== 'none') continue;
        shown.push([all[i], all[i].style.display]);
        all[i].style.display = 'block';
      }
      var text = document.body.innerText;
      for (var j = shown.length - 1; j >= 0; --j) shown[j][0].style.display = shown[j][1];
      return text;
    },
    write: function (html) { document.open(); document.write(html); document.close(); return true; },
    setEditable: function (on) {
      if (!document.body) return false;
      document.body.contentEditable = on ? 'true' : 'false';
      return true;
    },
    exec: function (name, ui, value) { return document.execCommand(name, ui, value); },

    selectionType: function () {
      var r = selectionRange();
      if (!r) return 'None';
      if (controlElement()) return 'Control';
      return r.collapsed ? 'None' : 'Text';
    },
    clearSelection: function () {
      var r = selectionRange();
      if (!r || r.collapsed) return false;
      r.deleteContents();
      return true;
    },
    selectionRange: function () {
      var r = selectionRange();
      var root = document.body || document.documentElement;
      if (!r) { r = document.createRange(); r.setStart(root, 0); }
      return keep(widen(r.cloneRange(), root), root, true);
    },
    elementRange: function (id) {
      var e = byId(document, id);
      if (!e) return -1;
      var r = document.createRange();
      r.selectNodeContents(e);
      return keep(r, e, false);
    },
    rangeHtml: function (h) { var t = get(h); return t ? htmlOf(t.range.cloneContents()) : null; },
    rangeText: function (h) {
      var t = get(h);
      if (!t) return null;
      if (t.fromSelection) {
        var s = window.getSelection();
        if (s.rangeCount && s.getRangeAt(0).toString() === t.range.toString()) return s.toString();
      }
      return t.range.toString();
    },
    // A line break in place of the range. A break with nothing drawn after
    // it in its block would show no new line, so a second one follows it
    // there, as the page's own Shift+Enter does; the caret goes between.
    breakLine: function (h) {
      var t = get(h);
      if (!t) return false;
      var r = t.range;
      r.deleteContents();
      var br = document.createElement('br');
      r.insertNode(br);
      var blocks = /^(BODY|DIV|P|TD|TH|LI|PRE|BLOCKQUOTE|H[1-6]|TABLE|UL|OL)$/;
      var drawnAfter = false;
      for (var n = br; n && !drawnAfter && !(n.nodeType === 1 && blocks.test(n.tagName) && n !== br); n = n.parentNode) {
        for (var s = n.nextSibling; s; s = s.nextSibling) {
          if (s.nodeType === 3 ? s.data.length > 0 : s.nodeType === 1) { drawnAfter = true; break; }
        }
      }
      if (!drawnAfter) br.parentNode.insertBefore(document.createElement('br'), br.nextSibling);
      caretAfter(t, br);
      return true;
    },
    pasteHtml: function (h, html) {
      var t = get(h);
      if (!t) return false;
      var r = t.range;
      r.deleteContents();
      var frag = r.createContextualFragment(html);
      var last = frag.lastChild;
      r.insertNode(frag);
      caretAfter(t, last);
      return true;
    },
    // Searches the range (from its start to its end, or to the end of its
    // element when it is empty) without regard to case; when found the
    // range covers the match.
    findText: function (h, text) {
      var t = get(h);
      if (!t || !text) return false;
      var nodes = textNodes(t.root);
      if (!nodes.length) return false;
      var all = nodes.map(function (n) { return n.data; }).join('');
      var r = t.range;
      var from = pointIndex(nodes, r.startContainer, r.startOffset);
      var to = r.collapsed ? all.length : pointIndex(nodes, r.endContainer, r.endOffset);
      var at = all.toLowerCase().indexOf(String(text).toLowerCase(), from);
      if (at < 0 || at + text.length > to) return false;
      var s = nodeAt(nodes, at, true), e = nodeAt(nodes, at + text.length, false);
      r.setStart(s[0], s[1]);
      r.setEnd(e[0], e[1]);
      return true;
    },
    select: function (h) {
      var t = get(h);
      if (!t) return false;
      var s = window.getSelection();
      s.removeAllRanges();
      s.addRange(t.range.cloneRange());
      return true;
    },
    collapse: function (h, toStart) {
      var t = get(h);
      if (!t) return false;
      t.range.collapse(toStart);
      return true;
    },
    // Scrolls the page so that the range's line shows, in the middle of the
    // view when it lay outside. The range's own box is taken, not that of its
    // element: text straight in the page body has the whole body as element.
    scrollIntoView: function (h) {
      var t = get(h);
      if (!t) return false;
      var box = rangeBox(t.range);
      if (!box) {
        var n = t.range.startContainer;
        var e = n.nodeType === 1 ? n : n.parentNode;
        if (e && e.scrollIntoView) e.scrollIntoView({ block: 'nearest' });
        return true;
      }
      var width = window.innerWidth, height = window.innerHeight;
      var dy = box.top >= 0 && box.bottom <= height ? 0 : box.top - (height - box.height) / 2;
      var dx = box.left < 0 ? box.left : box.right > width ? box.right - width : 0;
      if (dx || dy) window.scrollBy(dx, dy);
      return true;
    },

    controlTag: function () { var e = controlElement(); return e ? e.tagName.toUpperCase() : ''; },
    controlSetAttribute: function (name, value) {
      var e = controlElement();
      if (!e) return false;
      e.setAttribute(name, value);
      return true;
    },
    controlRemoveAttribute: function (name) {
      var e = controlElement();
      if (!e) return false;
      e.removeAttribute(name);
      return true;
    },
    hasElement: function (id) { return byId(document, id) !== null; }
  };
})();
)JS";

}  // namespace velmora::web
