% Installs the Octave package as a user would and checks it: pkg install
% into a scratch prefix (never the user's own package lists), pkg load,
% help and the README's call from another folder, pkg test, the demo of
% every help file (each must have one) and every example (each must write
% its PNG into the current folder, without a warning), then pkg uninstall. Prints one line per
% check and "N passed, N failed"; exits with status 1 when a check failed.
%
%   octave --no-gui --norc package_check.m TARBALL SCRATCH CONTENTS
%
% SCRATCH is emptied first. CONTENTS lists what the build put into the
% package, one "plugin NAME", "tested NAME" or "example NAME" a line.
1;
addpath(fullfile(fileparts(mfilename('fullpath')), 'checks'));  % run_check


function out = capture(code)
  % Evaluates code and returns its console output; when code fails, prints
  % that output before passing the error on (evalc alone would drop it).
  caught_by_check = [];
  out = evalc(sprintf('try\n%s\ncatch caught_by_check\nend', code));
  if ~isempty(caught_by_check)
    printf('%s', out);
    rethrow(caught_by_check);
  end
end

function run_quietly(code)
  % Evaluates code, showing its console output only when it fails.
  capture(code);
end

function expect_install(names)
  list = pkg('list');
  assert(numel(list) == 1 && strcmp(list{1}.name, 'vesk'), 'the scratch list should hold vesk alone');
  for k = 1:numel(names)
    assert(exist(names{k}) == 0, '%s is on the path before pkg load', names{k});
  end
end

function expect_loaded(scratch, plugins)
  for k = 1:numel(plugins)
    file = which(plugins{k});
    assert(strncmp(file, scratch, numel(scratch)) && numel(file) > 4 && strcmp(file(end-3:end), '.mex'), ...
           '%s resolves to "%s", not to a .mex of the scratch install', plugins{k}, file);
    text = get_help_text(plugins{k});
    assert(~isempty(strfind(text, [plugins{k}, '('])), 'the help of %s does not show its call', plugins{k});
  end
  desc = pkg('describe', 'vesk');
  listed = {};
  for k = 1:numel(desc{1}.provides)
    listed = [listed, desc{1}.provides{k}.functions];
  end
  missing = setdiff(plugins, listed);
  assert(isempty(missing), 'INDEX leaves out %s', strjoin(missing, ' '));
end

function expect_help(name)
  text = evalc(sprintf('help %s', name));
  assert(~isempty(strfind(text, sprintf('%s(Ro', name))), 'help %s shows no call form', name);
end

function readme_call()
  [H, err] = vesk_plate([0 0 50], [10 10], [0.05 0.05 0.025 600], 32, [1 1500 0], 'warn');
  assert(size(H), [600 1]);
  assert(err, 0);
  % On the axis the response starts with a plateau of about cp (v = 1).
  assert(max(H), 1500, -0.01);
end

function run_pkg_test(tested)
  out = capture('pkg test vesk');
  printf('%s', out);
  pass = regexp(out, '\n\s*PASS\s+(\d+)', 'tokens', 'once');
  fail = regexp(out, '\n\s*FAIL\s+(\d+)', 'tokens', 'once');
  assert(~isempty(pass) && ~isempty(fail), 'pkg test printed no summary');
  assert(str2double(fail{1}) == 0, 'pkg test: %s failed', fail{1});
  assert(str2double(pass{1}) > 0, 'pkg test ran no test');
  for k = 1:numel(tested)
    assert(~isempty(regexp(out, ['[/.]', tested{k}, '\.m \.* *pass'], 'once')), ...
           'pkg test ran no test of %s', tested{k});
  end
end

function n = demo_count(name)
  [~, idx] = test(name, 'grabdemo');
  n = max(numel(idx) - 1, 0);
end

function run_demos(name)
  % demo reports a failing block on the console and goes on; so does this,
  % but it ends in an error naming the blocks that failed.
  failed = {};
  for k = 1:demo_count(name)
    out = capture(sprintf('demo %s %d', name, k));
    close all;
    failure = sprintf('%s example %d: failed', name, k);
    if ~isempty(strfind(out, failure))
      failed{end+1} = out(strfind(out, failure):end);
    end
  end
  assert(isempty(failed), '%s', strjoin(failed, "\n"));
end

function n = expect_demo(name)
  % Every help text has an example that runs as written, as its demo.
  n = demo_count(name);
  assert(n > 0, 'the help of %s has no example', name);
  run_demos(name);
end

function run_example(name, work)
  % Run by name from the package, an example takes its defaults (argv() is
  % this check's command line), finds the installed plug-ins without a
  % warning, and writes NAME.png (and NAME_*.png) into the current folder.
  d = dir(work);
  before = {d.name};
  lastwarn('');
  run_quietly(name);
  close all;
  [msg, id] = lastwarn();
  assert(isempty(msg), '%s warned: %s (%s)', name, msg, id);
  d = dir(work);
  written = setdiff({d.name}, before);
  assert(any(strcmp(written, [name '.png'])), '%s wrote no %s.png (it wrote: %s)', name, name, strjoin(written, ', '));
  stray = written(cellfun(@isempty, regexp(written, ['^' name '(_\w+)?\.png$'], 'once')));
  assert(isempty(stray), '%s wrote %s', name, strjoin(stray, ', '));
end

function expect_uninstalled(scratch, plugins)
  assert(isempty(pkg('list')), 'vesk is still listed');
  for k = 1:numel(plugins)
    assert(exist(plugins{k}) == 0, '%s is still on the path', plugins{k});
  end
  assert(isempty(dir(fullfile(scratch, 'share', 'vesk-*'))) && isempty(dir(fullfile(scratch, 'arch', 'vesk-*'))), ...
         'the package folders are still there');
end

args = argv();
tarball = make_absolute_filename(args{1});
scratch = make_absolute_filename(args{2});
contents = strsplit(strtrim(fileread(args{3})), "\n");
pick = @(kind) cellfun(@(l) l(numel(kind) + 2:end), contents(strncmp(contents, [kind, ' '], numel(kind) + 1)), ...
                       'UniformOutput', false);
plugins = pick('plugin');
tested = pick('tested');
examples = pick('example');

confirm_recursive_rmdir(false);
if isfolder(scratch)
  rmdir(scratch, 's');
end
work = fullfile(scratch, 'work');   % the user's current folder, away from the install
mkdir(work);
cd(work);
% Plots of the demos and examples go to files, without a display.
warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
set(0, 'defaultfigurevisible', 'off');

pkg('prefix', fullfile(scratch, 'share'), fullfile(scratch, 'arch'));
pkg('local_list', fullfile(scratch, 'octave_packages'));
pkg('global_list', fullfile(scratch, 'global_packages'));

results = [];
t0 = tic();
results(end+1) = run_check(sprintf('pkg install %s', tarball), @() run_quietly(sprintf('pkg install -local "%s"', tarball)));
printf('       (%.1f s)\n', toc(t0));
if results(end)
  results(end+1) = run_check('installed alone', @() expect_install(plugins));
  pkg load vesk
  results(end+1) = run_check(sprintf('pkg load vesk: %d plug-ins with help, all in INDEX', numel(plugins)), ...
                         @() expect_loaded(scratch, plugins));
  results(end+1) = run_check('help vesk_plate', @() expect_help('vesk_plate'));
  results(end+1) = run_check('README call of vesk_plate', @readme_call);
  t0 = tic();
  results(end+1) = run_check('pkg test vesk', @() run_pkg_test(tested));
  printf('       (%.1f s)\n', toc(t0));
  for k = 1:numel(plugins)
    results(end+1) = run_check(sprintf('demo %s (%d)', plugins{k}, demo_count(plugins{k})), @() expect_demo(plugins{k}));
  end
  for k = 1:numel(examples)
    results(end+1) = run_check(sprintf('example %s', examples{k}), @() run_example(examples{k}, work));
  end
  pkg unload vesk
  results(end+1) = run_check('pkg uninstall vesk', @() run_quietly('pkg uninstall -local vesk'));
  results(end+1) = run_check('nothing left installed', @() expect_uninstalled(scratch, plugins));
end
printf('%d passed, %d failed\n', sum(results), sum(~results));
if ~all(results)
  exit(1);
end
