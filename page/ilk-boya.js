// Lets the browser paint the start screen before the game's script runs. That script builds the
// whole city before it returns, and run in place it would hold the first paint until the city's
// first frame was drawn: seconds on a software renderer. So it waits in a script element of no
// runnable type and is started from a chain of tiny scripts, each fetched and run on its own, until
// the browser reports its first contentful paint: at most five seconds, as a busy machine may take
// seconds over its first one; a page opened hidden, which paints nothing, starts at once. A script
// waiting to run holds the page's load event, so the page still counts as loaded only once the game
// has started.
(function () {
  var oyun = document.getElementById('oyun-betigi');
  var bas = performance.now();
  var olcer = typeof PerformancePaintTiming !== 'undefined';
  function boyandi() {
    if (!olcer || document.visibilityState === 'hidden') return true;
    return performance.getEntriesByName('first-contentful-paint').length > 0 || performance.now() - bas >= 5000;
  }
  function calistir(metin) {
    var s = document.createElement('script');
    var adres = URL.createObjectURL(new Blob([metin], { type: 'text/javascript' }));
    s.onload = s.onerror = function () {
      URL.revokeObjectURL(adres);
      s.remove();
    };
    s.src = adres;
    document.body.appendChild(s);
  }
  window.__zirpaIlkBoya = function () {
    if (!boyandi()) {
      calistir('__zirpaIlkBoya()');
      return;
    }
    delete window.__zirpaIlkBoya;
    var metin = oyun.textContent;
    oyun.remove();
    calistir(metin);
  };
  window.__zirpaIlkBoya();
})();
