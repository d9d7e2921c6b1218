% -*- texinfo -*-
% png = example_setup(script, probe, png)
%
% What every example of examples/ does first: it takes its command-line
% arguments [TOOLBOX_DIR [PNG_FILE]], finds vesk, and makes the name of the
% PNG it writes. script is the example's mfilename('fullpath'), probe a
% plug-in the example calls (vesk is on the path when Octave finds it as a
% MEX file) and png the example's default PNG name.
%
% Command-line arguments count only when the example is the program Octave
% was started with: run by name from a session or from another script,
% argv() holds that program's arguments, not the example's, and the
% defaults hold. Without a TOOLBOX_DIR, an example run from a clone adds
% the build's toolbox folder beside examples/ when vesk is not on the path
% yet (after `pkg load vesk` it is). The PNG name always ends in ".png":
% print takes the format from the name's extension, and a name without one
% (a folder with a dot in its path, say) would get none; a folder given as
% PNG_FILE gets the default name inside it.
function png = example_setup(script, probe, png)
  [here, name] = fileparts(script);
  args = {};
  if strcmp(canonicalize_file_name(program_invocation_name()), canonicalize_file_name([script '.m']))
    args = argv();
  end
  toolbox = fullfile(here, '..', 'build', 'toolbox', 'octave');
  if numel(args) >= 1
    toolbox = args{1};
    if ~isfolder(toolbox), error('%s: the toolbox folder %s does not exist', name, toolbox); end
    addpath(toolbox);
  elseif exist(probe) ~= 3 && isfolder(toolbox)
    addpath(toolbox);   % run from a clone, after the build
  end
  if exist(probe) ~= 3
    error('%s: vesk is not on the path: pkg load vesk, or give the toolbox folder', name);
  end
  default = png;
  if numel(args) >= 2, png = args{2}; end
  if isfolder(png)
    [~, base, ext] = fileparts(default);
    png = fullfile(png, [base ext]);
  end
  [~, ~, ext] = fileparts(png);
  if ~strcmpi(ext, '.png'), png = [png '.png']; end
end
