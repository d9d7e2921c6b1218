% Runs every Octave example of examples/ the ways a user does, in folders
% whose paths hold a dot, and checks what each one writes:
%   - by name from this script (which was itself given arguments) with vesk
%     not on the path and no build folder beside the example (as a copy of
%     the package has it): it must end with its own message;
%   - by name again, with the plug-ins on the path: it takes its defaults,
%     not this script's arguments, writes NAME.png (and NAME_*.png) into the
%     current folder and nothing else, and raises no warning;
%   - as the program Octave is started with, given the toolbox folder and a
%     PNG name without ".png": NAME.png appears there, nothing in the
%     current folder, and no warning.
% Prints one line per check and "N passed, N failed"; exits with status 1
% when a check failed.
%
%   octave-cli --norc examples_check.m TOOLBOX EXAMPLES SCRATCH OCTAVE
%
% SCRATCH is emptied first; OCTAVE is the Octave program to start.
1;
addpath(fullfile(fileparts(mfilename('fullpath')), 'checks'));  % run_check


function names = listing(folder)
  d = dir(folder);
  names = setdiff({d.name}, {'.', '..'});
end

% The files an example wrote into folder: NAME.png, possibly NAME_*.png,
% each a PNG image, and nothing else.
function expect_written(folder, before, name)
  names = setdiff(listing(folder), before);
  assert(any(strcmp(names, [name '.png'])), '%s wrote no %s.png into %s (it wrote: %s)', name, name, folder, ...
         strjoin(names, ', '));
  stray = names(cellfun(@isempty, regexp(names, ['^' name '(_\w+)?\.png$'], 'once')));
  assert(isempty(stray), '%s wrote %s into %s', name, strjoin(stray, ', '), folder);
  for k = 1:numel(names)
    fid = fopen(fullfile(folder, names{k}), 'r');
    magic = fread(fid, 4, 'uint8=>uint8')';
    fclose(fid);
    assert(isequal(magic, uint8([137 80 78 71])), '%s is no PNG image', names{k});
  end
end

% Runs a script by name in a workspace of its own (a script's variables
% land in its caller's), its console output kept off the log.
function out = run_script(script_name_)
  out = evalc(script_name_);
end

function expect_refused(name)
  try
    run_script(name);
  catch err
    expected = [name ': vesk is not on the path'];
    assert(strncmp(err.message, expected, numel(expected)), ...
           'run without vesk, %s failed with "%s"', name, err.message);
    return;
  end
  error('%s ran without vesk on the path', name);
end

function run_by_name(name, folder)
  before = listing(folder);
  lastwarn('');
  out = run_script(name);
  close all;
  [msg, id] = lastwarn();
  assert(isempty(msg), '%s warned: %s (%s)\n%s', name, msg, id, out);
  expect_written(folder, before, name);
end

function run_as_program(octave, file, toolbox, out_dir, cwd)
  [~, name] = fileparts(file);
  before = listing(out_dir);
  % The PNG name has no extension, in a folder with a dot in its path.
  command = sprintf('"%s" --norc --no-history --quiet "%s" "%s" "%s" 2>&1', octave, file, toolbox, ...
                    fullfile(out_dir, name));
  [status, out] = system(command);
  assert(status == 0, '%s ended with status %d:\n%s', command, status, out);
  assert(isempty(strfind(out, 'warning:')), '%s warned:\n%s', name, out);
  expect_written(out_dir, before, name);
  assert(isempty(listing(cwd)), '%s wrote into the current folder: %s', name, strjoin(listing(cwd), ', '));
end

args = argv();
toolbox = make_absolute_filename(args{1});
examples_dir = make_absolute_filename(args{2});
scratch = make_absolute_filename(args{3});
octave = args{4};

confirm_recursive_rmdir(false);
if isfolder(scratch)
  rmdir(scratch, 's');
end
copies = fullfile(scratch, 'inst.d');   % the examples alone, as a package holds them
by_name = fullfile(scratch, 'by.name');
out_dir = fullfile(scratch, 'as.program', 'out.d');
cwd = fullfile(scratch, 'as.program', 'cwd.d');
cellfun(@mkdir, {copies, by_name, out_dir, cwd});
files = dir(fullfile(examples_dir, '*.m'));
names = cellfun(@(f) f(1:end-2), {files.name}, 'UniformOutput', false);
for k = 1:numel(files)
  copyfile(fullfile(examples_dir, files(k).name), copies);
end
copyfile(fullfile(examples_dir, 'private'), fullfile(copies, 'private'));

warning('off', 'Octave:gnuplot-graphics');
graphics_toolkit('gnuplot');
set(0, 'defaultfigurevisible', 'off');

results = [];
cd(by_name);
addpath(copies);
for k = 1:numel(names)
  results(end+1) = run_check(sprintf('%s by name, vesk not on the path', names{k}), @() expect_refused(names{k}));
end
addpath(toolbox);
for k = 1:numel(names)
  results(end+1) = run_check(sprintf('%s by name from a script with arguments', names{k}), ...
                         @() run_by_name(names{k}, by_name));
end
rmpath(copies);
rmpath(toolbox);
cd(cwd);
for k = 1:numel(names)
  results(end+1) = run_check(sprintf('%s as the program, PNG name without .png', names{k}), ...
                         @() run_as_program(octave, fullfile(examples_dir, files(k).name), toolbox, out_dir, cwd));
end
printf('%d passed, %d failed\n', sum(results), sum(~results));
if ~all(results)
  exit(1);
end
