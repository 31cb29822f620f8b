// The page-side bridge every page of a web view with page functions gets: an event emitter on "engine", page
// calls with request ids and deferred results, the program's replies and errors, and mocks for a page opened
// outside the program.

#include "pokerlib/displayobject/webview/CPokerWebView.h"

namespace ktvpokerlib {

const char* const CPokerWebView::COHERENT_JS = R"js((function (factory) {
  if (typeof define === 'function') {
    define(function () { return factory(window.engine); });
  } else {
    window.engine = factory(window.engine);
  }
})(function (existing) {
  'use strict';
  var isAttached = existing !== undefined && existing !== null;
  var engine = isAttached ? existing : {};

  function Emitter() { this.events = {}; }
  Emitter.prototype.on = function (name, code, context) {
    var listeners = this.events[name];
    if (listeners === undefined) { listeners = this.events[name] = []; }
    var listener = { code: code, context: context === undefined ? this : context };
    listeners.push(listener);
    var self = this;
    return {
      clear: function () {
        var list = self.events[name];
        if (list === undefined) { return; }
        var at = list.indexOf(listener);
        if (at !== -1) { list.splice(at, 1); }
        if (list.length === 0) { delete self.events[name]; }
      }
    };
  };
  Emitter.prototype.off = function (name, code, context) {
    var list = this.events[name];
    if (list === undefined) { return; }
    var wanted = context === undefined ? this : context;
    for (var i = 0; i < list.length; ++i) {
      if (list[i].code === code && list[i].context === wanted) {
        list.splice(i, 1);
        if (list.length === 0) { delete this.events[name]; }
        return;
      }
    }
  };
  Emitter.prototype.trigger = function (name) {
    var list = this.events[name];
    if (list === undefined) { return; }
    var values = Array.prototype.slice.call(arguments, 1);
    var copy = list.slice();
    for (var i = 0; i < copy.length; ++i) { copy[i].code.apply(copy[i].context, values); }
  };

  function later(fn, delay) { window.setTimeout(fn, delay || 0); }

  function Deferred() {
    this.state = 'pending';
    this.result = undefined;
    this.emitter = new Emitter();
  }
  Deferred.prototype.settle = function (state, value) {
    if (this.state !== 'pending') { return this; }
    this.state = state;
    this.result = value;
    this.emitter.trigger(state, value);
    this.emitter.events = {};
    return this;
  };
  Deferred.prototype.resolve = function (value) { return this.settle('fulfilled', value); };
  Deferred.prototype.reject = function (value) { return this.settle('broken', value); };
  Deferred.prototype.listen = function (state, code, context) {
    var self = this;
    if (this.state === state) {
      later(function () { code.call(context, self.result); });
    } else if (this.state === 'pending') {
      this.emitter.on(state, code, context);
    }
    return this;
  };
  Deferred.prototype.success = function (code, context) { return this.listen('fulfilled', code, context); };
  Deferred.prototype.otherwise = function (code, context) { return this.listen('broken', code, context); };
  Deferred.prototype.always = function (code, context) {
    return this.success(code, context).otherwise(code, context);
  };
  Deferred.prototype.then = function (onFulfilled, onBroken) {
    var next = engine.createDeferred();
    function chain(handler, passOn) {
      return function (value) {
        if (typeof handler !== 'function') { passOn.call(next, value); return; }
        var returned;
        try {
          returned = handler(value);
        } catch (error) {
          next.reject(error);
          return;
        }
        if (returned && typeof returned.then === 'function') {
          returned.then(function (v) { next.resolve(v); }, function (e) { next.reject(e); });
        } else {
          next.resolve(returned);
        }
      };
    }
    this.success(chain(onFulfilled, next.resolve));
    this.otherwise(chain(onBroken, next.reject));
    return next;
  };

  var emitter = Emitter.prototype;
  engine.events = {};
  engine.on = emitter.on;
  engine.off = emitter.off;
  engine._trigger = emitter.trigger;
  engine.IsAttached = isAttached;
  engine._BindingsReady = false;
  engine._WindowLoaded = false;
  engine._RequestId = 0;
  engine._ActiveRequests = {};
  engine._eventHandles = {};
  engine._boundTypes = {};
  engine._Errors = ['Success', 'ArgumentType', 'NoSuchMethod', 'NoResult'];

  engine.trigger = function (name) {
    var values = Array.prototype.slice.call(arguments, 1);
    this._trigger.apply(this, arguments);
    if (this._eventHandles[name] === undefined && this.IsAttached) {
      this.TriggerEvent.apply(this, [name].concat(values));
    }
    if (this.events.all !== undefined) {
      this._trigger.apply(this, ['all', name].concat(values));
    }
  };
  engine.createDeferred = function () {
    return typeof window.engineCreateDeferred === 'function' ? window.engineCreateDeferred() : new Deferred();
  };
  engine.call = function (name) {
    var id = ++engine._RequestId;
    var deferred = engine.createDeferred();
    engine._ActiveRequests[id] = deferred;
    var values = Array.prototype.slice.call(arguments, 1);
    engine.SendMessage.apply(engine, [name, id].concat(values));
    return deferred;
  };
  engine._Result = function (id) {
    var deferred = engine._ActiveRequests[id];
    if (deferred === undefined) { return; }
    delete engine._ActiveRequests[id];
    var values = Array.prototype.slice.call(arguments, 1);
    deferred.resolve(values.length > 1 ? values : values[0]);
  };
  engine._OnError = function (id, errors) {
    var list = Array.isArray(errors) ? errors : [];
    for (var i = 0; i < list.length; ++i) {
      var name = engine._Errors[list[i].first];
      if (name !== undefined) { list[i].first = name; }
    }
    if (id === null || id === undefined || id === 0) {
      for (var j = 0; j < list.length; ++j) { engine.trigger('Error', list[j].first, list[j].second); }
      return;
    }
    var deferred = engine._ActiveRequests[id];
    if (deferred === undefined) { return; }
    delete engine._ActiveRequests[id];
    deferred.reject(list);
  };
  engine._Register = function (name) {
    if (engine._eventHandles[name] !== undefined) { return; }
    engine._eventHandles[name] = engine.on(name, function () {
      var values = Array.prototype.slice.call(arguments);
      engine.TriggerEvent.apply(engine, [name].concat(values));
    });
  };
  engine._Unregister = function (names) {
    var list = Array.isArray(names) ? names : [names];
    for (var i = 0; i < list.length; ++i) {
      var handle = engine._eventHandles[list[i]];
      if (handle !== undefined) {
        handle.clear();
        delete engine._eventHandles[list[i]];
      }
    }
  };
  engine._createInstance = function (args) {
    var type = args[0], id = args[1], methods = args[2] || [];
    var Type = engine._boundTypes[type];
    if (Type === undefined) {
      Type = function (instanceId) { this._id = instanceId; };
      for (var i = 0; i < methods.length; ++i) {
        (function (method) {
          Type.prototype[method] = function () {
            var values = Array.prototype.slice.call(arguments);
            return engine.call.apply(engine, [type + '_' + method, this._id].concat(values));
          };
        })(methods[i]);
      }
      engine._boundTypes[type] = Type;
    }
    return new Type(id);
  };
  var readyTriggered = false;
  function triggerReadyOnce() {
    if (readyTriggered || !engine._BindingsReady || !engine._WindowLoaded) { return; }
    readyTriggered = true;
    engine.trigger('Ready');
  }
  engine._OnReady = function () {
    engine._BindingsReady = true;
    triggerReadyOnce();
  };
  engine._OnWindowLoaded = function () {
    engine._WindowLoaded = true;
    triggerReadyOnce();
  };

  if (!isAttached) {
    engine.SendMessage = function (name, id) {
      var values = Array.prototype.slice.call(arguments, 2);
      var deferred = engine._ActiveRequests[id];
      delete engine._ActiveRequests[id];
      later(function () {
        var mock = engine['Mock_' + name];
        if (typeof mock !== 'function') { return; }
        later(function () { mock.apply(engine, values.concat([deferred])); }, 16);
      }, 16);
    };
    engine.TriggerEvent = function () {
      var values = Array.prototype.slice.call(arguments);
      values[0] = 'Fake_' + values[0];
      later(function () { engine.trigger.apply(engine, values); }, 16);
    };
    engine.BindingsReady = function () { engine._OnReady(); };
  }

  var previousOnLoad = window.onload;
  window.onload = function () {
    if (typeof previousOnLoad === 'function') { previousOnLoad.apply(this, arguments); }
    engine._OnWindowLoaded();
  };

  engine.on('_Result', engine._Result, engine);
  engine.on('_Register', engine._Register, engine);
  engine.on('_Unregister', engine._Unregister, engine);
  engine.on('_OnReady', engine._OnReady, engine);
  engine.on('_OnError', engine._OnError, engine);
  var canvas = null;
  function imageContext(width, height) {
    if (canvas === null) {
      canvas = document.createElement('canvas');
      canvas.id = 'coherentGlobalCanvas';
      canvas.width = 1;
      canvas.height = 1;
    }
    return canvas.getContext('2d').createImageData(width || 1, height || 1);
  }
  engine.on('_coherentCreateImageData', function (name, width, height) {
    engine.trigger(name, imageContext(width, height));
  }, engine);
  engine.on('_coherentUpdatedImageData', function (name) {
    engine.trigger(name, imageContext(1, 1));
  }, engine);

  engine.BindingsReady();
  return engine;
});
)js";

} // namespace ktvpokerlib
